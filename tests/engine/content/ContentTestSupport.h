#pragma once
// Shared set-up of the content tests: the test types registered, a content root of fixture
// files, and clean resource and template caches around every test.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ContentTestTypes.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Resources.h"
#include "support/SourceFolder.h"

namespace content_test {

// The fixture folder beside this header.
inline std::filesystem::path FixtureRoot(const std::string& name) {
  return testing_support::SourceFolderOf(__FILE__) / "fixtures" / name;
}

inline std::vector<std::string> Texts(const std::vector<engine::content::ContentError>& errors) {
  std::vector<std::string> out;
  for (const auto& e : errors) out.push_back(e.ToString());
  return out;
}

// Runs each test against one fixture content root through the shared (live) loader.
class ContentRootTest : public ::testing::Test {
 protected:
  explicit ContentRootTest(std::filesystem::path root) : m_root(std::move(root)) {}

  void SetUp() override {
    RegisterContentTestTypes();
    engine::content::ContentLoader::RegisterResourceLoader();
    UseRoot(m_root);
  }
  void TearDown() override {
    engine::Resources::UnloadAll();  // forgets the cached templates too
    engine::Resources::SetContentRoot({});
  }

  void UseRoot(const std::filesystem::path& root) {
    engine::Resources::UnloadAll();
    engine::Resources::SetContentRoot(root);
  }
  engine::content::ContentLoader& loader() { return engine::content::ContentLoader::Shared(); }

  std::filesystem::path m_root;
};

}  // namespace content_test
