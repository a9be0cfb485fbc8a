// The start-up benchmark's reference: a program that does nothing, linked to
// the same libraries as the game (bench/CMakeLists.txt), so that what it
// costs to start is what loading those libraries costs.
int main() { return 0; }
