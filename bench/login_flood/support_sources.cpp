// The flood driver reuses the test suite's loopback HTTP client and bare room
// socket, and the room benchmark's server runner, rather than copies of them.
#include "../rooms/server_runner.cpp"
#include "support/http_client.cpp"
#include "support/raw_room_socket.cpp"
