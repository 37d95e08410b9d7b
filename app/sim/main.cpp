// brivolt-sim: the real game with no window, for tests, bots and benchmarks.
int main() { return 0; }
