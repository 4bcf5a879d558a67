// The help file holds a topic for every command of the command table: "help"
// with the command's name shows that command's own topic, and every topic
// one text sends the reader to ("help X" in quotes) shows its own entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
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

std::vector<std::string> HelpFileLines() {
  std::ifstream file(TestData("../../varkel.hlp"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// What the program answers to "help X" for each name, in a directory that
// holds the help file: the text between the prompt of that line and the next.
std::vector<std::string> HelpAnswers(const std::vector<std::string> &names) {
  TempDir dir;
  std::filesystem::copy_file(TestData("../../varkel.hlp"), dir.File("varkel.hlp"));
  std::string input;
  for (const std::string &name : names) input += "help " + name + "\n";
  RUN_RESULT r = RunProgram(dir.path(), input + "quit\n");
  EXPECT_EQ(r.status, 0) << r.out;
  const std::string prompt = "White(1): ";
  std::vector<std::string> answers;
  size_t at = r.out.find(prompt);
  for (size_t i = 0; i < names.size() && at != std::string::npos; i++) {
    const size_t next = r.out.find(prompt, at + 1);
    answers.push_back(r.out.substr(at + prompt.size(), next - at - prompt.size()));
    at = next;
  }
  answers.resize(names.size());
  return answers;
}

TEST(HelpTopics, EveryCommandHasItsOwnTopic) {
  // The builder's entry takes any line whose second word is "create", and
  // bare FEN text has no name to ask for.
  std::vector<std::string> names;
  for (int i = 0; i < option_table_size; i++)
    if (option_table[i].match != MATCH_CREATE && option_table[i].match != MATCH_FEN)
      names.push_back(option_table[i].name);
  const std::vector<std::string> answers = HelpAnswers(names);
  for (size_t i = 0; i < names.size(); i++) {
    const std::vector<std::string> words = UsageWords(answers[i]);
    EXPECT_NE(std::find(words.begin(), words.end(), names[i]), words.end())
        << "help " << names[i] << " shows:\n"
        << answers[i];
  }
}

// The first line of the entry whose heading ("<end quit>") names topic as a
// whole word; "" when no heading does.
std::string EntryFirstLine(const std::vector<std::string> &lines, const std::string &topic) {
  for (size_t i = 0; i + 1 < lines.size(); i++) {
    const std::string &line = lines[i];
    if (line.size() < 2 || line[0] != '<' || line.back() != '>' || line == "<end>") continue;
    std::istringstream heading(line.substr(1, line.size() - 2));
    for (std::string word; heading >> word;)
      if (word == topic) return lines[i + 1];
  }
  return "";
}

TEST(HelpTopics, EveryTopicNamedInTheFileShowsItsOwnEntry) {
  const std::vector<std::string> lines = HelpFileLines();
  const std::regex reference("\"help ([^\"<> ]+)\"");
  std::set<std::string> named;
  for (const std::string &line : lines)
    for (std::sregex_iterator m(line.begin(), line.end(), reference), end; m != end; ++m)
      named.insert((*m)[1]);
  ASSERT_FALSE(named.empty());
  const std::vector<std::string> topics(named.begin(), named.end());
  const std::vector<std::string> answers = HelpAnswers(topics);
  for (size_t i = 0; i < topics.size(); i++) {
    const std::string first = EntryFirstLine(lines, topics[i]);
    EXPECT_NE(first, "") << "no entry is headed " << topics[i];
    EXPECT_EQ(answers[i].substr(0, answers[i].find('\n')), first)
        << "help " << topics[i] << " shows:\n"
        << answers[i];
  }
}

}  // namespace
