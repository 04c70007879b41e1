// Runs each test in a fresh temporary directory, so results files land there and nowhere else.
// The directory is entered in the constructor, before the members of a derived fixture are
// made: a Game holds its current directory from the moment it is made.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace temiros {

class InTempDir : public ::testing::Test {
 protected:
  InTempDir() {
    home_ = std::filesystem::current_path();
    dir_ = MakeTempDir();
    std::filesystem::current_path(dir_);
  }

  ~InTempDir() override {
    std::filesystem::current_path(home_);
    std::error_code ignored;
    // A test may leave a directory read-only; give it back before removing it.
    constexpr auto kWritable = std::filesystem::perms::owner_all;
    constexpr auto kAdd = std::filesystem::perm_options::add;
    std::filesystem::permissions(dir_, kWritable, kAdd, ignored);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_, ignored)) {
      if (entry.is_directory())
        std::filesystem::permissions(entry.path(), kWritable, kAdd, ignored);
    }
    std::filesystem::remove_all(dir_, ignored);
  }

  // A new directory of its own under the system's temporary directory.
  static std::filesystem::path MakeTempDir() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::filesystem::path dir =
          std::filesystem::temp_directory_path() / ("tr5-" + std::to_string(random()));
      if (std::filesystem::create_directory(dir)) return dir;
    }
    throw std::runtime_error("no temporary directory");
  }

  // Names are UTF-8, as the results files' names are (the system's narrow names on Windows
  // are not).
  static std::filesystem::path Utf8Path(const std::string& name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
  }

  static std::string Contents(const std::string& name) {
    std::ifstream in(Utf8Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static void WriteBytes(const std::string& name, const std::string& bytes) {
    std::ofstream(Utf8Path(name), std::ios::binary) << bytes;
  }

  static bool Exists(const std::string& name) { return std::filesystem::exists(Utf8Path(name)); }

  // The names in the test's directory, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      const std::u8string name = entry.path().filename().u8string();
      names.emplace_back(name.begin(), name.end());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path home_;
  std::filesystem::path dir_;
};

}  // namespace temiros
