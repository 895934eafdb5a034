#pragma once

#include <memory>
#include <string>
#include <vector>

namespace lv::swf::as {

struct Expr;
struct Stmt;
struct Function;
using ExprPtr = std::unique_ptr<Expr>;
using StmtPtr = std::unique_ptr<Stmt>;

// One expression of the syntax tree. Which fields are used depends on the kind.
struct Expr {
    enum class Kind {
        Number,   // number
        String,   // text
        Boolean,  // boolean
        Null,
        Undefined,
        Identifier,   // text: the name (also "this")
        Member,       // left.text
        Index,        // left[right]
        Call,         // left(arguments)
        New,          // new left(arguments)
        Unary,        // op left: "-", "+", "!", "~", "typeof", "delete"
        Binary,       // left op right, including "&&" and "||"
        Conditional,  // left ? right : third
        Assign,       // left op right: "=", "+=", ...
        Update,       // "++"/"--" left, prefix or postfix
        Function,     // function
        Array,        // [arguments]
        Object,       // {names[i]: arguments[i]}
    };

    Kind kind;
    int line = 0;
    int column = 0;
    // Height of the tree below this node, to keep recursion over it bounded.
    int depth = 1;

    double number = 0;
    bool boolean = false;
    bool prefix = false;
    std::string text;
    std::string op;
    ExprPtr left;
    ExprPtr right;
    ExprPtr third;
    std::vector<ExprPtr> arguments;
    std::vector<std::string> names;
    std::unique_ptr<Function> function;
};

// A function declaration or literal.
struct Function {
    std::string name;  // empty for a literal
    std::vector<std::string> parameters;
    std::vector<StmtPtr> body;
};

// One variable of a "var" statement.
struct VarDeclarator {
    std::string name;
    ExprPtr value;  // may be null
    int line = 0;
    int column = 0;
};

// One statement of the syntax tree.
struct Stmt {
    enum class Kind {
        Expression,  // expression;
        Var,         // var vars;
        If,          // if (expression) body else otherwise
        While,       // while (expression) body
        DoWhile,     // do body while (expression)
        For,         // for (init; expression; update) body
        Block,       // { statements }
        Return,      // return expression;
        Break,
        Continue,
        Function,  // function name(...) {...}
        Empty,     // ;
    };

    Kind kind;
    int line = 0;
    int column = 0;
    // Height of the tree below this node, functions included.
    int depth = 1;

    ExprPtr expression;  // may be null for Return and For
    ExprPtr update;      // may be null
    StmtPtr init;        // may be null
    StmtPtr body;
    StmtPtr otherwise;  // may be null
    std::vector<StmtPtr> statements;
    std::vector<VarDeclarator> vars;
    std::unique_ptr<Function> function;
};

}  // namespace lv::swf::as
