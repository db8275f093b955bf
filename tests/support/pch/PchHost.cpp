// Compiles the tests' shared precompiled header (GoogleTest and the standard headers every test uses),
// which each test executable reuses; the executable itself is never run.
int main()
{
    return 0;
}
