// The yardstick for the web start-up: an emscripten program that does nothing.
int main()
{
    return 0;
}
