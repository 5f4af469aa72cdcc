// axisprobe: runs the program on the live platform.
int main() { return 0; }
