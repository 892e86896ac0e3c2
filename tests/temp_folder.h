// A folder of a test's own under /tmp, made empty when the test starts and removed with all it
// holds when the test object goes, whatever the test left in it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace zelk::test {

class TempFolder {
public:
    // `what` names the test in the folder's name, for a reader of /tmp.
    explicit TempFolder(const std::string& what) {
        std::string name = "/tmp/zelk-" + what + "-XXXXXX";
        if (::mkdtemp(name.data()) == nullptr) {
            ADD_FAILURE() << "no temporary folder " << name;
            return;
        }
        path_ = name;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace zelk::test
