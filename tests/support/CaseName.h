#pragma once
// Names for the rows of a test table, as ctest lists them and as
// --gtest_filter selects them: the row's description with every character
// other than an ASCII letter or digit turned into '_'.
#include <QString>

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace testenv {

std::string caseName(std::string_view what);
inline std::string caseName(const char* what)
{
    return caseName(std::string_view(what));
}
std::string caseName(const QString& what);

// The name generator for INSTANTIATE_TEST_SUITE_P that names each row by one
// of its members: rowsNamedBy(&LoadCase::what).
template <typename Row, typename Field> auto rowsNamedBy(Field Row::*field)
{
    return [field](const ::testing::TestParamInfo<Row>& info) { return caseName(info.param.*field); };
}

} // namespace testenv
