#pragma once
// A fresh folder under /tmp for one test, removed with everything in it afterwards.
#include <cstdlib>
#include <filesystem>
#include <string>

class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/tarvix-test-XXXXXX";
        m_path = ::mkdtemp(pattern);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& child) const { return m_path + "/" + child; }

private:
    std::string m_path;
};

// Points the HID layer's virtual interface directory at a folder while in scope.
class ScopedVhidDir {
public:
    explicit ScopedVhidDir(const std::string& dir) { ::setenv("TARVIX_VHID_DIR", dir.c_str(), 1); }
    ~ScopedVhidDir() { ::unsetenv("TARVIX_VHID_DIR"); }
};
