// Nothing to run: this program is linked with every object of the
// display-free library and with nothing else of the program, so it builds
// only while that library needs no widgets and no display (see
// check-core.sh for what it was linked with).
int main() {
    return 0;
}
