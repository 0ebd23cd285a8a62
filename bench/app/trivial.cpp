// A Windows program that does nothing: the cost of starting any process under Wine.
int main() {
    return 0;
}
