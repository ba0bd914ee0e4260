// Code tables of the bytecode (statements and expression items).
#pragma once

namespace bytecode {

struct StatementInfo {
    int code;
    const char* name;
    const char* shape;
};
struct ItemInfo {
    int code;
    const char* name;
    const char* shape;   // "" none, "b" byte, "w" word, "w w" two words, "z" text, "E" one item, "group"
};

extern const StatementInfo kStatements[];
extern const int kStatementCount;
extern const ItemInfo kItems[];
extern const int kItemCount;

}  // namespace bytecode
