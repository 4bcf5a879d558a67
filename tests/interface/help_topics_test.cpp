// The help file holds a topic for every command of the command table: "help"
// with the command's name shows that command's own topic.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "interface/option.h"
#include "support/program.h"

namespace {

// The usage lines of a topic: those before its first indented line.
std::vector<std::string> UsageWords(const std::string &topic) {
  std::vector<std::string> words;
  std::istringstream lines(topic);
  for (std::string line; std::getline(lines, line) && line.rfind("  ", 0) != 0;) {
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
  }
  return words;
}

TEST(HelpTopics, EveryCommandHasItsOwnTopic) {
  TempDir dir;
  std::filesystem::copy_file(TestData("../../varkel.hlp"), dir.File("varkel.hlp"));
  // The builder's entry takes any line whose second word is "create", and
  // bare FEN text has no name to ask for.
  std::vector<std::string> names;
  for (int i = 0; i < option_table_size; i++)
    if (option_table[i].match != MATCH_CREATE && option_table[i].match != MATCH_FEN)
      names.push_back(option_table[i].name);
  std::string input;
  for (const std::string &name : names) input += "help " + name + "\n";
  RUN_RESULT r = RunProgram(dir.path(), input + "quit\n");
  ASSERT_EQ(r.status, 0) << r.out;
  // Each answer follows the prompt of its line.
  const std::string prompt = "White(1): ";
  size_t at = r.out.find(prompt);
  for (const std::string &name : names) {
    ASSERT_NE(at, std::string::npos) << name;
    const size_t next = r.out.find(prompt, at + 1);
    const std::string topic = r.out.substr(at + prompt.size(), next - at - prompt.size());
    at = next;
    const std::vector<std::string> words = UsageWords(topic);
    EXPECT_NE(std::find(words.begin(), words.end(), name), words.end())
        << "help " << name << " shows:\n"
        << topic;
  }
}

}  // namespace
