// The load driver reuses the test suite's loopback HTTP client and throwaway
// PostgreSQL cluster rather than keeping copies of them.
#include "support/http_client.cpp"
#include "support/postgres_cluster.cpp"
