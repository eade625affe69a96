// kalvora-bench: generates a realistic database set and measures the queries
// the windows depend on.
#include <cstdio>

int main(int, char**)
{
    std::puts("usage: kalvora-bench generate DIR | run DIR");
    return 2;
}
