// Runs each test in a fresh temporary directory, so results files land there and nowhere else.
// The directory is entered in the constructor, before the members of a derived fixture are
// made: a Game holds its current directory from the moment it is made.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace temiros {

class InTempDir : public ::testing::Test {
 protected:
  InTempDir() {
    home_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "tr5-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }

  ~InTempDir() override {
    std::filesystem::current_path(home_);
    std::error_code ignored;
    // A test may leave a directory read-only; give it back before removing it.
    chmod(dir_.c_str(), 0755);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_, ignored)) {
      if (entry.is_directory()) chmod(entry.path().c_str(), 0755);
    }
    std::filesystem::remove_all(dir_, ignored);
  }

  static std::string Contents(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static void WriteBytes(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }

  static bool Exists(const std::string& name) { return std::filesystem::exists(name); }

  // The names in the test's directory, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path home_;
  std::filesystem::path dir_;
};

}  // namespace temiros
