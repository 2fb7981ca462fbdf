// Texts that every JSON validator must accept, and texts it must reject.
#pragma once

#include <string>
#include <vector>

namespace json_cases {

inline std::vector<std::string> ValidTexts() {
  return {
      "0",
      "-0",
      "-0.0e+0",
      "1E-2",
      "12.5e10",
      "123456789012345678901234567890",
      "true",
      "false",
      "null",
      R"("")",
      R"(" \"\\\/\b\f\n\r\t\u00aF\uD800")",
      "\"raw <&> \x7f é \xff\xc0 bytes\"",  // string bytes are not checked as UTF-8
      "[]",
      "{}",
      "[ ]",
      "{ \n }",
      R"({"a":[1,{"b":null}],"a":"dup"})",
      " \t\r\n{\"k\" : [ 1 , -2.5 , \"x\" ] }\t\r\n ",
  };
}

inline std::vector<std::string> InvalidTexts() {
  return {
      "",
      " \n",
      "{}{}",
      "{} x",
      "1 2",
      "01",
      "-01",
      "-",
      "1.",
      ".5",
      "1e",
      "1e+",
      "+1",
      "0x1",
      "NaN",
      "Infinity",
      "tru",
      "True",
      "nul",
      "[",
      "]",
      "[1,]",
      "[1 2]",
      "[,1]",
      "{\"a\"}",
      "{\"a\":}",
      "{\"a\":1,}",
      "{\"a\" 1}",
      "{a:1}",
      "{1:1}",
      "'x'",
      "\"abc",
      "\"\\\"",
      "\"a\x1f\"",
      std::string("\"\0\"", 3),
      "\"\\a\"",
      "\"\\u12\"",
      "\"\\u12G4\"",
      "\"\\U0041\"",
      "\f1",             // form feed is not JSON white space
      "\xef\xbb\xbf{}",  // nor is a byte-order mark
      "<html>error</html>",
      std::string(100, '[') + std::string(99, ']'),
      "[}",
      "{]",
  };
}

}  // namespace json_cases
