#pragma once
// Names for the cases of a parameterised suite, so a failure and the ctest list say which case it
// is ("Cases/SurfaceBadSource.IsSkipped/ANegativeArea") instead of a number.
//
//   INSTANTIATE_TEST_SUITE_P(Cases, SurfaceBadSource, ::testing::Values(...),
//                            testing_support::NamedBy<&BadSource::what>());

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace testing_support {

// "a negative area" → "ANegativeArea": letters and digits kept, each word capitalised, everything
// else dropped (a test name may hold only letters, digits and underscores).
inline std::string CaseName(std::string_view label) {
  std::string out;
  bool wordStart = true;
  for (unsigned char c : label) {
    if (std::isalnum(c)) {
      out += wordStart ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
      wordStart = false;
    } else if (c != '\'') {  // "the ground's edge" → "TheGroundsEdge"
      wordStart = true;
    }
  }
  return out.empty() ? "Unnamed" : out;
}

// A name generator that names each case by one of its text fields; the labels must differ.
template <auto Field>
struct NamedBy {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& tc) const {
    return CaseName(tc.param.*Field);
  }
};

}  // namespace testing_support
