#include <cstdio>
int main() { std::puts("tapbrawl"); return 0; }
