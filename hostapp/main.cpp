// The rovavu host executable (placeholder until the loader lands).
int main() { return 0; }
