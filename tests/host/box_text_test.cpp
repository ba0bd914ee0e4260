#include <gtest/gtest.h>

#include <string>

#include "host/shell.h"

namespace {

struct WrapCase {
    const char* name;
    const char* text;
    uint32_t columns;
    const char* wrapped;
};

// The characters (not bytes) of the longest line of a text.
size_t longest_line(const std::string& text) {
    size_t longest = 0, count = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            count = 0;
        } else if ((c & 0xC0) != 0x80 && ++count > longest) {
            longest = count;
        }
    }
    return longest;
}

std::string without_white_space(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\n') out += c;
    return out;
}

}  // namespace

TEST(BoxWrap, BreaksAtSpacesAndSeparatorsAndKeepsTheLinesGiven) {
    const WrapCase cases[] = {
        {"short text", "The game stopped:", 40, "The game stopped:"},
        {"exactly the width", "abcde fghij", 11, "abcde fghij"},
        {"one long line", "The quick brown fox jumps over the lazy dog", 10,
         "The quick\nbrown fox\njumps over\nthe lazy\ndog"},
        {"a path without spaces", "/home/player/games/dravone/data/MAIN.CO", 16,
         "/home/player/\ngames/dravone/\ndata/MAIN.CO"},
        {"a Windows path", "C:\\Users\\Player\\Saved Games\\Dravone 64rov\\saves", 20,
         "C:\\Users\\Player\\\nSaved Games\\Dravone\n64rov\\saves"},
        {"paragraphs", "First line.\n\nA second paragraph that is long.\nshort", 20,
         "First line.\n\nA second paragraph\nthat is long.\nshort"},
        {"a word longer than the width", "abcdefghijklmnopqrstuvwxyz end", 10, "abcdefghij\nklmnopqrst\nuvwxyz end"},
        {"a long word after a break", "go aaaaaaaaaaaaaaa", 10, "go\naaaaaaaaaa\naaaaa"},
        {"a separator first", "/aaaaaaaaaaaa", 5, "/aaaa\naaaaa\naaa"},
        {"a run of spaces", "one  two", 4, "one\ntwo"},
        {"characters, not bytes", "h\xC3\xA9llo w\xC3\xB6rld", 5, "h\xC3\xA9llo\nw\xC3\xB6rld"},
        {"empty", "", 10, ""},
    };
    for (const WrapCase& c : cases) EXPECT_EQ(host_wrap_box_text(c.text, c.columns), c.wrapped) << c.name;
}

// A combining mark (U+0301 here, U+0323 U+0302 stacked) is drawn on the letter
// before it: it takes no column and stays with its letter. Spaces give way to a
// break at the end of a line and at its start, and never make a line of their
// own. An option stays with the value it is given with; a path after it still
// breaks at its separators, and an option named in a sentence breaks as a word.
TEST(BoxWrap, KeepsMarksWithLettersSpacesOutOfLinesAndOptionsWithValues) {
    const WrapCase cases[] = {
        {"a mark takes no column", "cafe\xCC\x81 ok", 7, "cafe\xCC\x81 ok"},
        {"decomposed letters", "e\xCC\x81te\xCC\x81 e\xCC\x81te\xCC\x81", 4,
         "e\xCC\x81te\xCC\x81\ne\xCC\x81te\xCC\x81"},
        {"a mark stays with its letter at a cut", "abce\xCC\x81" "fgh", 4, "abce\xCC\x81\nfgh"},
        {"stacked marks", "xe\xCC\xA3\xCC\x82y", 2, "xe\xCC\xA3\xCC\x82\ny"},
        {"a mark after a separator", "ab/\xCC\x81" "cd/ef", 4, "ab/\xCC\x81" "c\nd/ef"},
        {"a space before the line end", "abcde \nfghij ", 5, "abcde\nfghij"},
        {"spaces before the line end", "ab cd   \nef", 5, "ab cd\nef"},
        {"a line of spaces wider than the box", "        \nab", 4, "\nab"},
        {"spaces at the line's start", "      ab", 4, "ab"},
        {"the option and its value", "Start it with the folder given: --data FOLDER", 20,
         "Start it with the\nfolder given:\n--data FOLDER"},
        {"an option before a path", "start with --data /home/player/games", 20,
         "start with\n--data /home/player/\ngames"},
        {"an option before a Windows path", "use --data C:\\Games\\Dravone", 12,
         "use\n--data C:\\\nGames\\\nDravone"},
        {"an option named in a sentence", "given with --data does not", 17, "given with --data\ndoes not"},
        {"an option and value wider than the box", "--data FOLDER", 8, "--data\nFOLDER"},
    };
    for (const WrapCase& c : cases) EXPECT_EQ(host_wrap_box_text(c.text, c.columns), c.wrapped) << c.name;
}

// The box of a --data folder with a 260-character path: every line fits, the
// path breaks only at its separators, and nothing but line breaks is added.
TEST(BoxWrap, LongDataPathFitsAndKeepsItsText) {
    std::string path;
    while (path.size() < 260) path += "/folder" + std::to_string(path.size());
    const std::string head = "The folder given with --data does not hold the game:\n\n";
    std::string text = head + path;
    std::string wrapped = host_wrap_box_text(text, 72);
    EXPECT_LE(longest_line(wrapped), 72u);
    EXPECT_EQ(without_white_space(wrapped), without_white_space(text));
    EXPECT_EQ(wrapped.rfind(head, 0), 0u);  // the first lines as they were
    for (size_t at = wrapped.find('\n', head.size()); at != std::string::npos; at = wrapped.find('\n', at + 1))
        EXPECT_EQ(wrapped[at - 1], '/') << "a break inside a name at " << at;
}

TEST(BoxWrap, ColumnsComeFromTheScreenWidthWithinBounds) {
    EXPECT_EQ(host_box_columns(640, 8, 80), 70u);
    EXPECT_EQ(host_box_columns(1024, 10, 64), kBoxMaxColumns);  // a comfortable line at most
    EXPECT_EQ(host_box_columns(200, 10, 64), kBoxMinColumns);
    EXPECT_EQ(host_box_columns(0, 8, 80), static_cast<uint32_t>((kBoxUnknownScreenWidth - 80) / 8));
}
