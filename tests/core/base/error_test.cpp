/*
 * Checks the text that describeError gives for a stored exception, and the standard base classes
 * of the program's own errors. The first test walks a table of exception pointers; the second
 * catches each error through a base class, as general handlers would.
 */
#include "core/base/error.h"

#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <vector>

namespace lumenar {
namespace {

// Keeps what() as the bare message and changes only displayText(), so the test can tell which of
// the two describeError uses.
class PrefixedError : public RuntimeError {
 public:
  using RuntimeError::RuntimeError;
  std::string displayText() const override { return std::string("Prefixed: ") + what(); }
};

struct DescribeCase {
  const char* name;
  std::exception_ptr error;
  std::string expected;
};

TEST(ErrorTest, DescribeErrorShowsWhatEachErrorDisplays) {
  // The text of a system_error depends on the standard library, so the expected value is taken
  // from an equal object. A thrown int and a null pointer have no message and share "Unknown
  // error".
  const std::vector<DescribeCase> cases = {
      {"logic error", std::make_exception_ptr(LogicError("cell read too early")), "cell read too early"},
      {"invalid argument", std::make_exception_ptr(InvalidArgumentError("bad hue")), "bad hue"},
      {"runtime error", std::make_exception_ptr(RuntimeError("disk full")), "disk full"},
      {"format exception", std::make_exception_ptr(FormatException("bad fence")), "FormatException: bad fence"},
      {"overridden display", std::make_exception_ptr(PrefixedError("x")), "Prefixed: x"},
      {"standard exception", std::make_exception_ptr(std::system_error(std::make_error_code(std::errc::io_error), "w")),
       std::system_error(std::make_error_code(std::errc::io_error), "w").what()},
      {"not an exception", std::make_exception_ptr(42), "Unknown error"},
      {"no error", nullptr, "Unknown error"},
  };
  for (const DescribeCase& c : cases) EXPECT_EQ(describeError(c.error), c.expected) << c.name;
}

TEST(ErrorTest, OurErrorsKeepTheirStandardBasesAndMessages) {
  // An error that lost this base class would pass the catch by, leave the try block and fail the
  // test. what() gives the bare message even for FormatException, whose prefix belongs to the
  // display text.
  try {
    throw FormatException("bad fence");
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "bad fence");
  }
  try {
    throw InvalidArgumentError("bad hue");
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "bad hue");
  }
  try {
    throw LogicError("cycle");
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "cycle");
    EXPECT_EQ(e.displayText(), "cycle");
  }
}

}  // namespace
}  // namespace lumenar
