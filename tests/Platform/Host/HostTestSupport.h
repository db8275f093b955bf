// Helpers of the host layer's tests: a temporary folder removed at the end of the test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/TestTempFolder.h"

class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        m_Path = MakeTestTempFolder("vorna-host-test");
    }
    ~TemporaryFolder() { RemoveTestTempFolder(m_Path, "vorna-host-test"); }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};
