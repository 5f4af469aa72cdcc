// axisprobe-replay: runs a scenario headless on the scripted platform and writes snapshots.
int main() { return 2; }
