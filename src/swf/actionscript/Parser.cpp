/*
 * Builds a syntax tree from the whole token list by recursive descent. Statements are picked by
 * keyword, and expressions go down from assignment through the conditional operator,
 * precedence-climbed binary operators, unary and update operators, and member chains to primary
 * values. Every finished node goes through seal(), which stores its height and refuses trees
 * beyond kMaxTreeDepth, while the Nesting guard bounds the recursion at kMaxNesting. Two counters
 * are shared across methods: nesting_ for recursion depth and loops_ for the number of loop bodies
 * around the current statement, which decides whether break and continue are allowed. Errors throw
 * CompileFailure at a token's or node's line and column.
 */
#include "swf/actionscript/Parser.h"

#include <algorithm>
#include <utility>

#include "swf/actionscript/CompileFailure.h"
#include "swf/actionscript/Lexer.h"

namespace lv::swf::as {
namespace {

// Words that cannot name a variable. Those of later language versions are reserved too, so
// that a script using them gets a clear error instead of a puzzling one.
constexpr const char* kReserved[] = {
    "break",      "case",      "class",     "continue", "default",    "delete", "do",
    "else",       "for",       "function",  "if",       "in",         "new",    "return",
    "switch",     "this",      "typeof",    "var",      "void",       "while",  "with",
    "instanceof", "try",       "catch",     "finally",  "throw",      "true",   "false",
    "null",       "undefined", "interface", "extends",  "implements", "import", "dynamic",
    "intrinsic",  "static",    "public",    "private",
};

// Statements of later language versions (or of ActionScript 1 we do not compile yet).
constexpr const char* kUnsupportedStatements[] = {
    "switch", "with", "try", "throw", "class", "interface", "import", "case", "default",
};

// identifier() and word() check this, so these words cannot name variables, parameters or
// functions. Member names after '.' and object keys are never checked against it.
bool IsReserved(const std::string& word) {
    return std::any_of(std::begin(kReserved), std::end(kReserved),
                       [&](const char* r) { return word == r; });
}

// Higher numbers bind tighter: '*' (10) binds tighter than '+' (9), which binds tighter than '<'
// (7), which binds tighter than '&&' (2). Returning 0 for any other token, including word
// operators, stops the climb in binary().
int BinaryPrecedence(const Token& token) {
    if (token.kind != Token::Kind::Punctuator)
        return 0;
    static const std::pair<const char*, int> kTable[] = {
        {"||", 1},  {"&&", 2},  {"|", 3}, {"^", 4}, {"&", 5},  {"==", 6}, {"!=", 6},
        {"===", 6}, {"!==", 6}, {"<", 7}, {">", 7}, {"<=", 7}, {">=", 7}, {"<<", 8},
        {">>", 8},  {">>>", 8}, {"+", 9}, {"-", 9}, {"*", 10}, {"/", 10}, {"%", 10},
    };
    for (const auto& [op, precedence] : kTable) {
        if (token.text == op)
            return precedence;
    }
    return 0;
}

// Compound forms keep their spelling in Expr::op, for example '+='.
bool IsAssignmentOperator(const Token& token) {
    static const char* kOperators[] = {
        "=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>=", ">>>="};
    return token.kind == Token::Kind::Punctuator &&
           std::any_of(std::begin(kOperators), std::end(kOperators),
                       [&](const char* op) { return token.text == op; });
}

// A missing child has height 0, so a leaf node ends up with height 1.
int DepthOf(const Expr* e) {
    return e ? e->depth : 0;
}
int DepthOf(const Stmt* s) {
    return s ? s->depth : 0;
}
// A function's height is that of its deepest body statement; its name and parameters add nothing.
int DepthOf(const Function* f) {
    int depth = 0;
    if (f) {
        for (const auto& s : f->body)
            depth = std::max(depth, DepthOf(s.get()));
    }
    return depth;
}

class Parser {
public:
    // The whole source is tokenized up front, so a lexical error is thrown from here before any
    // parsing starts.
    Parser(std::string_view source, int swfVersion) : tokens_(Tokenize(source, swfVersion)) {}

    std::vector<StmtPtr> program() {
        std::vector<StmtPtr> statements;
        while (peek().kind != Token::Kind::End)
            statements.push_back(statement());
        return statements;
    }

private:
    // Counts the parser's recursion; see kMaxNesting.
    class Nesting {
    public:
        // Each guarded call raises the count, and the destructor lowers it again, also when an
        // exception unwinds. statement(), assignment() and unary() each hold one. A parenthesized
        // level passes through both assignment() and unary(), so it costs two.
        explicit Nesting(Parser& parser) : parser_(parser) {
            if (++parser_.nesting_ > kMaxNesting)
                parser_.fail(parser_.peek(), "script nested too deeply");
        }
        ~Nesting() { --parser_.nesting_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& parser_;
    };

    // Reading past the end returns the last token, which is End, so lookahead never leaves the
    // vector.
    const Token& peek(size_t ahead = 0) const {
        return tokens_[std::min(pos_ + ahead, tokens_.size() - 1)];
    }
    // Never moves past the End token; repeated calls at the end keep returning it.
    const Token& next() {
        const Token& token = tokens_[pos_];
        if (pos_ + 1 < tokens_.size())
            ++pos_;
        return token;
    }

    [[noreturn]] void fail(const Token& token, const std::string& cause) const {
        throw CompileFailure(token.line, token.column, cause);
    }

    // Names a token for error messages: words and punctuators by their quoted spelling, literals
    // by kind.
    static std::string describe(const Token& token) {
        switch (token.kind) {
            case Token::Kind::End:
                return "end of script";
            case Token::Kind::Number:
                return "number";
            case Token::Kind::String:
                return "string";
            default:
                return "'" + token.text + "'";
        }
    }

    [[noreturn]] void unexpected(const Token& token) const {
        fail(token, "unexpected " + describe(token));
    }

    void expect(const char* punctuator) {
        if (!peek().is(punctuator)) {
            fail(peek(),
                 std::string("expected '") + punctuator + "' but found " + describe(peek()));
        }
        next();
    }

    // Rejects reserved words, so 'var if' or 'function true()' fails here with the expected role
    // in the message.
    std::string identifier(const char* what) {
        const Token& token = peek();
        if (token.kind != Token::Kind::Identifier || IsReserved(token.text)) {
            fail(token, std::string("expected ") + what + " but found " + describe(token));
        }
        return next().text;
    }

    // A statement ends with ';', or without one before '}', at the end, or at a line break.
    void endOfStatement() {
        const Token& token = peek();
        if (token.is(";")) {
            next();
        } else if (!token.is("}") && token.kind != Token::Kind::End && !token.newlineBefore) {
            fail(token, "expected ';' but found " + describe(token));
        }
    }

    ExprPtr node(Expr::Kind kind, const Token& at) {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->line = at.line;
        e->column = at.column;
        return e;
    }

    StmtPtr node(Stmt::Kind kind, const Token& at) {
        auto s = std::make_unique<Stmt>();
        s->kind = kind;
        s->line = at.line;
        s->column = at.column;
        return s;
    }

    // Records the height of a finished node and refuses trees that are too high.
    ExprPtr seal(ExprPtr e) {
        int depth = std::max({DepthOf(e->left.get()), DepthOf(e->right.get()),
                              DepthOf(e->third.get()), DepthOf(e->function.get())});
        for (const auto& a : e->arguments)
            depth = std::max(depth, DepthOf(a.get()));
        // Height is one more than the highest child. In 'a + b + c', a, b and c have height 1, 'a
        // + b' has height 2 and the whole sum has height 3. So a long left chain grows by one per
        // operand, even though binary() loops instead of recursing.
        e->depth = depth + 1;
        if (e->depth > kMaxTreeDepth)
            throw CompileFailure(e->line, e->column, "script nested too deeply");
        return e;
    }

    // Counts every child a statement can hold: loop header parts, both branches of an if, nested
    // statements and each var initializer.
    StmtPtr seal(StmtPtr s) {
        int depth = std::max({DepthOf(s->expression.get()), DepthOf(s->update.get()),
                              DepthOf(s->init.get()), DepthOf(s->body.get()),
                              DepthOf(s->otherwise.get()), DepthOf(s->function.get())});
        for (const auto& c : s->statements)
            depth = std::max(depth, DepthOf(c.get()));
        for (const auto& v : s->vars)
            depth = std::max(depth, DepthOf(v.value.get()));
        s->depth = depth + 1;
        if (s->depth > kMaxTreeDepth)
            throw CompileFailure(s->line, s->column, "script nested too deeply");
        return s;
    }

    // ---- statements ----

    StmtPtr statement() {
        Nesting nesting(*this);
        const Token& token = peek();
        if (token.is("{"))
            return seal(block());
        if (token.is(";")) {
            next();
            return seal(node(Stmt::Kind::Empty, token));
        }
        if (token.kind == Token::Kind::Identifier) {
            const std::string& word = token.text;
            // These are checked before the supported keywords, so 'switch' and the like get a
            // clear message instead of being parsed as calls.
            for (const char* unsupported : kUnsupportedStatements) {
                if (word == unsupported) {
                    fail(token, "'" + word + "' statements are not supported");
                }
            }
            if (word == "var")
                return seal(varStatement(true));
            if (word == "if")
                return seal(ifStatement());
            if (word == "while")
                return seal(whileStatement());
            if (word == "do")
                return seal(doWhileStatement());
            if (word == "for")
                return seal(forStatement());
            if (word == "return")
                return seal(returnStatement());
            if (word == "break" || word == "continue")
                return seal(jumpStatement());
            // Only 'function' followed by a name is a declaration. 'function (' falls through to
            // an expression statement that holds a function expression.
            if (word == "function" && peek(1).kind == Token::Kind::Identifier) {
                return seal(functionDeclaration());
            }
            // An 'else' that reaches this point has no if before it, since ifStatement() consumes
            // its own else.
            if (word == "else")
                unexpected(token);
        }
        // Anything else is an expression used as a statement, such as a call or an assignment.
        auto s = node(Stmt::Kind::Expression, token);
        s->expression = expression();
        endOfStatement();
        return seal(std::move(s));
    }

    // Parses statements up to the matching '}' and consumes it. If the script ends first, the
    // error is reported at the End token's position.
    StmtPtr block() {
        auto s = node(Stmt::Kind::Block, peek());
        expect("{");
        while (!peek().is("}")) {
            if (peek().kind == Token::Kind::End)
                fail(peek(), "expected '}' but found end of script");
            s->statements.push_back(statement());
        }
        next();
        return s;
    }

    // Each initializer is parsed by assignment(), not expression(), so ',' separates declarators:
    // 'var a = 1, b' declares both a and b. needsEnd is false in a for header, where
    // forStatement() expects the ';' itself.
    StmtPtr varStatement(bool needsEnd) {
        auto s = node(Stmt::Kind::Var, next());
        do {
            VarDeclarator v;
            v.line = peek().line;
            v.column = peek().column;
            v.name = identifier("a variable name");
            if (peek().is("=")) {
                next();
                v.value = assignment();
            }
            s->vars.push_back(std::move(v));
        } while (peek().is(",") && (next(), true));
        if (needsEnd)
            endOfStatement();
        return s;
    }

    ExprPtr condition() {
        expect("(");
        auto e = expression();
        expect(")");
        return e;
    }

    StmtPtr ifStatement() {
        auto s = node(Stmt::Kind::If, next());
        s->expression = condition();
        s->body = statement();
        // The inner statement() is parsed first, so an else binds to the nearest if without one.
        // In 'if (a) if (b) x; else y;' the else belongs to 'if (b)'.
        if (peek().isWord("else")) {
            next();
            s->otherwise = statement();
        }
        return s;
    }

    // loops_ counts the loop bodies around the current statement, so a break inside an if inside a
    // loop is still accepted.
    StmtPtr loopBody() {
        ++loops_;
        auto body = statement();
        --loops_;
        return body;
    }

    StmtPtr whileStatement() {
        auto s = node(Stmt::Kind::While, next());
        s->expression = condition();
        s->body = loopBody();
        return s;
    }

    StmtPtr doWhileStatement() {
        auto s = node(Stmt::Kind::DoWhile, next());
        s->body = loopBody();
        if (!peek().isWord("while"))
            fail(peek(), "expected 'while' but found " + describe(peek()));
        next();
        s->expression = condition();
        // The ';' after 'do ... while (c)' is optional, and endOfStatement() is not consulted.
        if (peek().is(";"))
            next();
        return s;
    }

    // Every part of the header is optional, as in 'for (;;)'. The initializer is sealed here
    // because it does not go through statement().
    StmtPtr forStatement() {
        auto s = node(Stmt::Kind::For, next());
        expect("(");
        if (peek().isWord("var")) {
            s->init = seal(varStatement(false));
        } else if (!peek().is(";")) {
            auto init = node(Stmt::Kind::Expression, peek());
            init->expression = expression();
            s->init = seal(std::move(init));
        }
        // 'in' after the initializer, as in 'for (k in o)' or 'for (var k in o)', is refused
        // before the ';' is expected.
        if (peek().isWord("in"))
            fail(peek(), "'for ... in' loops are not supported");
        expect(";");
        if (!peek().is(";"))
            s->expression = expression();
        expect(";");
        if (!peek().is(")"))
            s->update = expression();
        expect(")");
        s->body = loopBody();
        return s;
    }

    // A return value must start on the same line. 'return' followed by a line break returns
    // nothing, and the next line is a separate statement.
    StmtPtr returnStatement() {
        auto s = node(Stmt::Kind::Return, next());
        const Token& token = peek();
        if (!token.is(";") && !token.is("}") && token.kind != Token::Kind::End &&
            !token.newlineBefore) {
            s->expression = expression();
        }
        endOfStatement();
        return s;
    }

    StmtPtr jumpStatement() {
        const Token& token = next();
        const bool isBreak = token.text == "break";
        // This is checked at parse time, using the count that loopBody() raises and functionRest()
        // clears.
        if (loops_ == 0)
            fail(token, "'" + token.text + "' outside a loop");
        auto s = node(isBreak ? Stmt::Kind::Break : Stmt::Kind::Continue, token);
        endOfStatement();
        return s;
    }

    StmtPtr functionDeclaration() {
        auto s = node(Stmt::Kind::Function, next());
        s->function = functionRest(true);
        return s;
    }

    // After "function": [name] (parameters) { body }.
    std::unique_ptr<Function> functionRest(bool named) {
        auto f = std::make_unique<Function>();
        if (named)
            f->name = identifier("a function name");
        expect("(");
        if (!peek().is(")")) {
            do {
                f->parameters.push_back(identifier("a parameter name"));
            } while (peek().is(",") && (next(), true));
        }
        expect(")");
        if (!peek().is("{"))
            fail(peek(), "expected '{' but found " + describe(peek()));
        next();
        // A function body starts outside any loop, so 'break' in a function written inside a loop
        // is refused. The outer count is restored after the body. Body statements go straight into
        // f->body, not into a Block node.
        const int outerLoops = std::exchange(loops_, 0);
        while (!peek().is("}")) {
            if (peek().kind == Token::Kind::End)
                fail(peek(), "expected '}' but found end of script");
            f->body.push_back(statement());
        }
        next();
        loops_ = outerLoops;
        return f;
    }

    // ---- expressions ----

    ExprPtr expression() {
        auto e = assignment();
        if (peek().is(","))
            fail(peek(), "the comma operator is not supported");
        return e;
    }

    // 'this', literals, calls and other computed values cannot be assigned or incremented.
    static bool IsTarget(const Expr& e) {
        return (e.kind == Expr::Kind::Identifier && e.text != "this") ||
               e.kind == Expr::Kind::Member || e.kind == Expr::Kind::Index;
    }

    // The left side is parsed as a conditional and only then checked as a target, so 'f() = 1'
    // fails at the position of 'f'. The right side recurses, which makes assignment
    // right-associative: 'a = b = 1' is a = (b = 1).
    ExprPtr assignment() {
        Nesting nesting(*this);
        const Token& start = peek();
        auto left = conditional();
        if (!IsAssignmentOperator(peek()))
            return left;
        if (!IsTarget(*left))
            fail(start, "invalid assignment target");
        auto e = node(Expr::Kind::Assign, start);
        e->op = next().text;
        e->left = std::move(left);
        e->right = assignment();
        return seal(std::move(e));
    }

    // Both branches are full assignments, so 'c ? x = 1 : y = 2' parses; the test itself is a
    // binary expression.
    ExprPtr conditional() {
        const Token& start = peek();
        auto test = binary(1);
        if (!peek().is("?"))
            return test;
        next();
        auto e = node(Expr::Kind::Conditional, start);
        e->left = std::move(test);
        e->right = assignment();
        expect(":");
        e->third = assignment();
        return seal(std::move(e));
    }

    // Left-associative binary operators by precedence climbing.
    ExprPtr binary(int minPrecedence) {
        auto left = unary();
        for (;;) {
            const Token& op = peek();
            const int precedence = BinaryPrecedence(op);
            if (precedence == 0 || precedence < minPrecedence)
                return left;
            next();
            auto e = node(Expr::Kind::Binary, op);
            e->op = op.text;
            e->left = std::move(left);
            // The right operand takes only operators that bind tighter than op. In 'a - b - c',
            // binary(10) returns just b, giving (a - b) - c. In 'a + b * c', '*' (10) passes the
            // binary(10) test, giving a + (b * c).
            e->right = binary(precedence + 1);
            left = seal(std::move(e));
        }
    }

    ExprPtr unary() {
        Nesting nesting(*this);
        const Token& token = peek();
        const bool isOperator = token.is("!") || token.is("-") || token.is("+") || token.is("~") ||
                                token.isWord("typeof") || token.isWord("delete");
        if (isOperator) {
            next();
            auto operand = unary();
            // '-5' becomes the literal -5 at the sign's position. A repeated sign folds again, so
            // '- -5' is 5. Any other operand gets a Unary node.
            if ((token.is("-") || token.is("+")) && operand->kind == Expr::Kind::Number) {
                // A signed number is a literal of its own ("-5" pushes -5).
                if (token.is("-"))
                    operand->number = -operand->number;
                operand->line = token.line;
                operand->column = token.column;
                return operand;
            }
            auto e = node(Expr::Kind::Unary, token);
            e->op = token.text;
            e->left = std::move(operand);
            if (e->op == "delete" && e->left->kind != Expr::Kind::Identifier &&
                e->left->kind != Expr::Kind::Member && e->left->kind != Expr::Kind::Index) {
                fail(token, "'delete' needs a variable or a member");
            }
            return seal(std::move(e));
        }
        // A prefix update takes a full unary operand, which must then be a target: '++a.b' updates
        // a.b, while '++5' fails.
        if (token.is("++") || token.is("--")) {
            next();
            const Token& start = peek();
            auto target = unary();
            if (!IsTarget(*target))
                fail(start, "invalid increment target");
            auto e = node(Expr::Kind::Update, token);
            e->op = token.text;
            e->prefix = true;
            e->left = std::move(target);
            return seal(std::move(e));
        }
        const Token& start = peek();
        auto e = postfix();
        const Token& after = peek();
        // A postfix '++' or '--' must be on the same line. With 'a' on one line and '++b' on the
        // next, the break ends the first statement, so the second is a prefix update of b.
        if ((after.is("++") || after.is("--")) && !after.newlineBefore) {
            if (!IsTarget(*e))
                fail(start, "invalid increment target");
            next();
            auto update = node(Expr::Kind::Update, start);
            update->op = after.text;
            update->left = std::move(e);
            return seal(std::move(update));
        }
        return e;
    }

    ExprPtr postfix() {
        const Token& start = peek();
        ExprPtr e;
        // Calls are not allowed in the constructor's chain, so the first '(' becomes the arguments
        // of new: 'new a.b(1).c' is (new a.b(1)).c. Without a '(', the arguments stay empty.
        if (start.isWord("new")) {
            next();
            e = node(Expr::Kind::New, start);
            e->left = memberChain(primary(), false);
            if (peek().is("("))
                e->arguments = arguments();
            e = seal(std::move(e));
        } else {
            e = primary();
        }
        return memberChain(std::move(e), true);
    }

    // .name, [key] and, where calls are allowed, (arguments) after an expression.
    ExprPtr memberChain(ExprPtr e, bool calls) {
        for (;;) {
            const Token& token = peek();
            // Any identifier may follow '.', reserved words included, since only the token kind is
            // checked.
            if (token.is(".")) {
                next();
                const Token& name = peek();
                if (name.kind != Token::Kind::Identifier) {
                    fail(name, "expected a member name but found " + describe(name));
                }
                // Chain nodes take the position of the chain's start, not of the '.', '[' or '('.
                auto member = node(Expr::Kind::Member, e->line, e->column);
                member->text = next().text;
                member->left = std::move(e);
                e = seal(std::move(member));
            } else if (token.is("[")) {
                next();
                auto index = node(Expr::Kind::Index, e->line, e->column);
                index->left = std::move(e);
                index->right = expression();
                expect("]");
                e = seal(std::move(index));
            } else if (calls && token.is("(")) {
                auto call = node(Expr::Kind::Call, e->line, e->column);
                call->left = std::move(e);
                call->arguments = arguments();
                e = seal(std::move(call));
            } else {
                return e;
            }
        }
    }

    ExprPtr node(Expr::Kind kind, int line, int column) {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->line = line;
        e->column = column;
        return e;
    }

    // Parses '(' a, b ')' with no trailing comma allowed: '(a,)' fails when assignment() meets
    // ')'.
    std::vector<ExprPtr> arguments() {
        expect("(");
        std::vector<ExprPtr> list;
        if (!peek().is(")")) {
            do {
                list.push_back(assignment());
            } while (peek().is(",") && (next(), true));
        }
        expect(")");
        return list;
    }

    ExprPtr primary() {
        const Token& token = peek();
        switch (token.kind) {
            case Token::Kind::Number: {
                auto e = node(Expr::Kind::Number, next());
                e->number = token.number;
                return seal(std::move(e));
            }
            case Token::Kind::String: {
                auto e = node(Expr::Kind::String, next());
                e->text = token.text;
                return seal(std::move(e));
            }
            case Token::Kind::Identifier:
                return seal(word());
            case Token::Kind::Punctuator:
                // The inner node is returned as it is, so parentheses add no height to the tree,
                // though they still count toward kMaxNesting.
                if (token.is("(")) {
                    next();
                    auto e = expression();
                    expect(")");
                    return e;
                }
                if (token.is("["))
                    return seal(arrayLiteral());
                if (token.is("{"))
                    return seal(objectLiteral());
                break;
            case Token::Kind::End:
                break;
        }
        // Any other punctuator, or the end of the script, cannot start an expression.
        unexpected(token);
    }

    // Literal words become their own node kinds. 'this' becomes an Identifier and is the only
    // reserved word allowed here.
    ExprPtr word() {
        const Token& token = next();
        const std::string& w = token.text;
        if (w == "true" || w == "false") {
            auto e = node(Expr::Kind::Boolean, token);
            e->boolean = w == "true";
            return e;
        }
        if (w == "null")
            return node(Expr::Kind::Null, token);
        if (w == "undefined")
            return node(Expr::Kind::Undefined, token);
        // A function expression may be named or not; a name is read only when an identifier
        // follows 'function'.
        if (w == "function") {
            auto e = node(Expr::Kind::Function, token);
            e->function = functionRest(peek().kind == Token::Kind::Identifier);
            return e;
        }
        if (w != "this" && IsReserved(w))
            unexpected(token);
        auto e = node(Expr::Kind::Identifier, token);
        e->text = w;
        return e;
    }

    // Elements are stored in arguments in order; holes and trailing commas are refused.
    ExprPtr arrayLiteral() {
        auto e = node(Expr::Kind::Array, next());
        if (!peek().is("]")) {
            do {
                e->arguments.push_back(assignment());
            } while (peek().is(",") && (next(), true));
        }
        expect("]");
        return e;
    }

    // names[i] is the key of arguments[i]. Keys may be identifiers, reserved words included, or
    // strings; number keys fail.
    ExprPtr objectLiteral() {
        auto e = node(Expr::Kind::Object, next());
        if (!peek().is("}")) {
            do {
                const Token& name = peek();
                if (name.kind == Token::Kind::Identifier || name.kind == Token::Kind::String) {
                    e->names.push_back(next().text);
                } else {
                    fail(name, "expected a property name but found " + describe(name));
                }
                expect(":");
                e->arguments.push_back(assignment());
            } while (peek().is(",") && (next(), true));
        }
        expect("}");
        return e;
    }

    // Always ends with the End token, which peek() and next() rely on.
    std::vector<Token> tokens_;
    size_t pos_ = 0;
    // nesting_ is the current recursion depth checked by Nesting; loops_ is the number of loop
    // bodies around the statement being parsed.
    int nesting_ = 0;
    int loops_ = 0;
};

}  // namespace

// Uses a new Parser on each call, so the position and both counters start fresh.
std::vector<StmtPtr> Parse(std::string_view source, int swfVersion) {
    return Parser(source, swfVersion).program();
}

}  // namespace lv::swf::as
