#include <cstdio>
int main() { std::puts("duel: starting"); return 0; }
