// The soak run reuses the room benchmark's server runner and load driver (one
// small room load measures the property latency next to the bots) rather than
// copies of them.
#include "../rooms/load_driver.cpp"
#include "../rooms/server_runner.cpp"
