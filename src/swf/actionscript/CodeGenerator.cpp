/*
 * Translates the syntax tree of a script into action records through an ActionWriter, tracking the
 * player's stack at every step. GenerateCode runs a Generator over the program. Each statement
 * hands its expressions to effect or value, which recurse down the tree and emit pushes and
 * actions in the order the stack needs them. Control flow uses writer labels, bound before or
 * after the branches that refer to them, and the Generator keeps a stack of loop targets for break
 * and continue. Assignments go through a Reference that chooses between a variable, clip-property
 * or member store, and calls to a set of named built-ins become dedicated actions rather than
 * function calls.
 */
#include "swf/actionscript/CodeGenerator.h"

#include <cmath>
#include <string>
#include <utility>

#include "swf/actionscript/ClipProperty.h"
#include "swf/actionscript/CompileFailure.h"

namespace lv::swf::as {
namespace {

using Label = ActionWriter::Label;

// Literals have no side effects, so operands() may evaluate them out of source order and
// readModifyPrefix() treats a literal index as a constant key.
bool IsLiteral(const Expr& e) {
    switch (e.kind) {
        case Expr::Kind::Number:
        case Expr::Kind::String:
        case Expr::Kind::Boolean:
        case Expr::Kind::Null:
        case Expr::Kind::Undefined:
            return true;
        default:
            return false;
    }
}

// The action of an arithmetic or bitwise operator, alone or in a compound assignment.
bool ArithmeticCode(const std::string& op, ActionCode& code) {
    // Compound assignments look up their operator with the trailing '=' cut off, so '>>>=' finds
    // '>>>'. '+' maps to Add2, which also joins strings, as loadMovieNum relies on.
    static const std::pair<const char*, ActionCode> kTable[] = {
        {"+", ActionCode::Add2},         {"-", ActionCode::Subtract},
        {"*", ActionCode::Multiply},     {"/", ActionCode::Divide},
        {"%", ActionCode::Modulo},       {"&", ActionCode::BitAnd},
        {"|", ActionCode::BitOr},        {"^", ActionCode::BitXor},
        {"<<", ActionCode::BitLShift},   {">>", ActionCode::BitRShift},
        {">>>", ActionCode::BitURShift},
    };
    for (const auto& [spelling, action] : kTable) {
        if (op == spelling) {
            code = action;
            return true;
        }
    }
    // code is left untouched on failure, so the caller's own default stays.
    return false;
}

// Where an assignment stores: a variable, a property of the current clip, or a member.
struct Reference {
    enum class Kind { Variable, Property, Member };
    Kind kind;
    // The assignment's left side. For Member it is the Member or Index node, whose object and key
    // the store evaluates itself.
    const Expr* target;
    // The clip property index, set only for Property.
    int property = -1;
};

// Holds only the writer and the loop stack. One Generator compiles one program, including every
// function nested in it.
class Generator {
public:
    explicit Generator(ActionWriter& out) : out_(out) {}

    // A program or function body. Function declarations come first, so that a script can
    // call a function it declares further down.
    void body(const std::vector<StmtPtr>& statements) {
        // Only the direct statements of this list are reordered. A function statement inside a
        // block or loop is compiled where it stands.
        for (const auto& s : statements) {
            if (s->kind == Stmt::Kind::Function)
                statement(*s);
        }
        for (const auto& s : statements) {
            if (s->kind != Stmt::Kind::Function)
                statement(*s);
        }
    }

private:
    // Labels of the innermost enclosing loop. continue reaches the condition in while loops, and
    // the step just before the condition in for and do-while loops.
    struct Loop {
        Label breakTarget;
        Label continueTarget;
    };

    [[noreturn]] void fail(const Expr& e, const std::string& cause) const {
        throw CompileFailure(e.line, e.column, cause);
    }

    // ---- statements ----

    void statement(const Stmt& s) {
        // Writer errors for this statement's own actions point at the statement. Expressions reset
        // the position to their own.
        out_.at(s.line, s.column);
        switch (s.kind) {
            case Stmt::Kind::Expression:
                effect(*s.expression);
                break;
            case Stmt::Kind::Var:
                var(s);
                break;
            case Stmt::Kind::If:
                ifStatement(s);
                break;
            case Stmt::Kind::While:
                whileStatement(s);
                break;
            case Stmt::Kind::DoWhile:
                doWhileStatement(s);
                break;
            case Stmt::Kind::For:
                forStatement(s);
                break;
            case Stmt::Kind::Block:
                for (const auto& c : s.statements)
                    statement(*c);
                break;
            // A bare return pushes undefined, so the Return action always has a value to take.
            case Stmt::Kind::Return:
                if (s.expression) {
                    value(*s.expression);
                } else {
                    out_.pushUndefined();
                }
                out_.action(ActionCode::Return);
                break;
            case Stmt::Kind::Break:
                // Jumps to the label that loopBody registered for the innermost loop. That label
                // is placed when the loop's code ends.
                out_.branch(ActionCode::Jump, loops_.back().breakTarget);
                break;
            case Stmt::Kind::Continue:
                out_.branch(ActionCode::Jump, loops_.back().continueTarget);
                break;
            case Stmt::Kind::Function:
                function(*s.function, s.function->name);
                break;
            case Stmt::Kind::Empty:
                break;
        }
    }

    // "var" declares in the function's own scope (on the timeline outside functions).
    void var(const Stmt& s) {
        for (const VarDeclarator& v : s.vars) {
            // Each declarator reports its own position, so an error in the second variable of 'var
            // a = 1, b = ...' points at b.
            out_.at(v.line, v.column);
            out_.pushString(v.name);
            // With an initial value the stack is [name, value] for DefineLocal. Without one,
            // DefineLocal2 takes only the name.
            if (v.value) {
                value(*v.value);
                out_.action(ActionCode::DefineLocal);
            } else {
                out_.action(ActionCode::DefineLocal2);
            }
        }
    }

    void ifStatement(const Stmt& s) {
        const Label otherwise = out_.newLabel();
        value(*s.expression);
        // If jumps when the top is true, so the condition is negated to skip the body when it is
        // false.
        out_.action(ActionCode::Not);
        out_.branch(ActionCode::If, otherwise);
        statement(*s.body);
        if (s.otherwise) {
            // With an else, the then-branch jumps over it to end. Without one, a false condition
            // lands right after the body.
            const Label end = out_.newLabel();
            out_.branch(ActionCode::Jump, end);
            out_.bind(otherwise);
            statement(*s.otherwise);
            out_.bind(end);
        } else {
            out_.bind(otherwise);
        }
    }

    void whileStatement(const Stmt& s) {
        // Layout: top: condition, Not, If end; body; Jump top; end. continue goes back to the
        // condition at top.
        const Label top = out_.newLabel();
        const Label end = out_.newLabel();
        out_.bind(top);
        value(*s.expression);
        out_.action(ActionCode::Not);
        out_.branch(ActionCode::If, end);
        loopBody(*s.body, end, top);
        out_.branch(ActionCode::Jump, top);
        out_.bind(end);
    }

    void doWhileStatement(const Stmt& s) {
        const Label top = out_.newLabel();
        const Label next = out_.newLabel();
        const Label end = out_.newLabel();
        // Layout: top: body; next: condition, If top; end. continue goes to next, just before the
        // test.
        out_.bind(top);
        loopBody(*s.body, end, next);
        out_.bind(next);
        value(*s.expression);
        // The test comes after the body and If jumps back while it is true, so no Not is needed
        // here.
        out_.branch(ActionCode::If, top);
        out_.bind(end);
    }

    void forStatement(const Stmt& s) {
        // The init runs once, before top. Without a condition no exit branch is written, so the
        // loop ends only through break or return.
        if (s.init)
            statement(*s.init);
        const Label top = out_.newLabel();
        const Label next = out_.newLabel();
        const Label end = out_.newLabel();
        out_.bind(top);
        if (s.expression) {
            value(*s.expression);
            out_.action(ActionCode::Not);
            out_.branch(ActionCode::If, end);
        }
        loopBody(*s.body, end, next);
        // continue reaches next, so the update still runs before the next test.
        out_.bind(next);
        if (s.update)
            effect(*s.update);
        out_.branch(ActionCode::Jump, top);
        out_.bind(end);
    }

    void loopBody(const Stmt& body, Label breakTarget, Label continueTarget) {
        // Nested loops stack their targets, and popping after the body restores the enclosing
        // loop's labels.
        loops_.push_back(Loop{breakTarget, continueTarget});
        statement(body);
        loops_.pop_back();
    }

    // ActionDefineFunction: with a name it defines a variable, without one it pushes the
    // function.
    void function(const Function& f, const std::string& name) {
        // Everything written between beginFunction and endFunction becomes the function's body.
        const size_t handle = out_.beginFunction(name, f.parameters);
        // The body does not see the loops around the definition, so a break inside it cannot
        // target labels outside the function. The outer stack is restored for the code that
        // follows.
        auto outerLoops = std::exchange(loops_, {});
        body(f.body);
        loops_ = std::move(outerLoops);
        out_.endFunction(handle);
    }

    // ---- expressions ----

    // Evaluates an expression for its effect only, leaving nothing on the stack.
    void effect(const Expr& e) {
        // Assignments, updates and calls get a form that never pushes an unused result, saving a
        // push and a Pop. Every other expression is computed and then dropped.
        out_.at(e.line, e.column);
        switch (e.kind) {
            case Expr::Kind::Assign:
                assign(e, false);
                return;
            case Expr::Kind::Update:
                update(e, false);
                return;
            case Expr::Kind::Call:
                // Movie-control built-ins leave nothing, so Pop follows only calls that returned a
                // value.
                if (call(e))
                    out_.action(ActionCode::Pop);
                return;
            default:
                value(e);
                out_.action(ActionCode::Pop);
        }
    }

    // Evaluates an expression, leaving exactly its value on the stack.
    void value(const Expr& e) {
        out_.at(e.line, e.column);
        switch (e.kind) {
            case Expr::Kind::Number:
                out_.pushNumber(e.number);
                break;
            case Expr::Kind::String:
                out_.pushString(e.text);
                break;
            case Expr::Kind::Boolean:
                out_.pushBoolean(e.boolean);
                break;
            case Expr::Kind::Null:
                out_.pushNull();
                break;
            case Expr::Kind::Undefined:
                out_.pushUndefined();
                break;
            case Expr::Kind::Identifier: {
                // this is never looked up as a clip property. Any other name that matches one
                // reads the current clip's property with the empty target string, so _x compiles
                // to GetProperty of index 0.
                const int property = e.text == "this" ? -1 : ClipPropertyIndex(e.text);
                if (property >= 0) {
                    out_.pushString("");
                    out_.pushNumber(property);
                    out_.action(ActionCode::GetProperty);
                } else {
                    out_.pushString(e.text);
                    out_.action(ActionCode::GetVariable);
                }
                break;
            }
            case Expr::Kind::Member:
                // GetMember takes [object, name]. Index computes the key where Member pushes a
                // constant name.
                value(*e.left);
                out_.pushString(e.text);
                out_.action(ActionCode::GetMember);
                break;
            case Expr::Kind::Index:
                value(*e.left);
                value(*e.right);
                out_.action(ActionCode::GetMember);
                break;
            case Expr::Kind::Call:
                if (!call(e))
                    out_.pushUndefined();
                break;
            case Expr::Kind::New:
                construct(e);
                break;
            case Expr::Kind::Unary:
                unary(e);
                break;
            case Expr::Kind::Binary:
                binary(e);
                break;
            case Expr::Kind::Conditional: {
                // If jumps on a true test, so the false branch (third) comes first in the code and
                // the true branch (right) after whenTrue. Either path leaves one value.
                const Label whenTrue = out_.newLabel();
                const Label end = out_.newLabel();
                value(*e.left);
                out_.branch(ActionCode::If, whenTrue);
                value(*e.third);
                out_.branch(ActionCode::Jump, end);
                out_.bind(whenTrue);
                value(*e.right);
                out_.bind(end);
                break;
            }
            case Expr::Kind::Assign:
                assign(e, true);
                break;
            case Expr::Kind::Update:
                update(e, true);
                break;
            case Expr::Kind::Function:
                function(*e.function, "");
                break;
            case Expr::Kind::Array:
                // Elements are pushed last to first, then the count, so the first element sits
                // just below the count: [1, 2] pushes 2, 1, 2, then InitArray.
                for (auto it = e.arguments.rbegin(); it != e.arguments.rend(); ++it)
                    value(**it);
                out_.pushNumber(static_cast<double>(e.arguments.size()));
                out_.action(ActionCode::InitArray);
                break;
            case Expr::Kind::Object:
                // Each pair is pushed as name then value, followed by the pair count. names and
                // arguments run in parallel, one name per value.
                for (size_t i = 0; i < e.arguments.size(); ++i) {
                    out_.pushString(e.names[i]);
                    value(*e.arguments[i]);
                }
                out_.pushNumber(static_cast<double>(e.arguments.size()));
                out_.action(ActionCode::InitObject);
                break;
        }
    }

    void unary(const Expr& e) {
        const Expr& operand = *e.left;
        // Negation is computed as 0 - x.
        if (e.op == "-") {
            out_.pushNumber(0);
            value(operand);
            out_.action(ActionCode::Subtract);
        } else if (e.op == "+") {
            value(operand);
            // Unary plus only converts, so +"3" gives 3.
            out_.action(ActionCode::ToNumber);
        } else if (e.op == "!") {
            value(operand);
            out_.action(ActionCode::Not);
        } else if (e.op == "~") {
            // ~x is x ^ 0xFFFFFFFF; as a signed 32-bit integer that is -1.
            value(operand);
            out_.pushNumber(-1);
            out_.action(ActionCode::BitXor);
        } else if (e.op == "typeof") {
            value(operand);
            out_.action(ActionCode::TypeOf);
        } else {  // delete
            // A plain name goes to Delete2, which takes just the name. A member or index deletes
            // from the evaluated object with Delete and the stack [object, key].
            if (operand.kind == Expr::Kind::Identifier) {
                out_.pushString(operand.text);
                out_.action(ActionCode::Delete2);
                return;
            }
            value(*operand.left);
            if (operand.kind == Expr::Kind::Member) {
                out_.pushString(operand.text);
            } else {
                value(*operand.right);
            }
            out_.action(ActionCode::Delete);
        }
    }

    // Evaluates both operands left to right, unless one is a literal: then the order
    // cannot be seen and "swapped" pushes them the other way round without a StackSwap.
    void operands(const Expr& e, bool swapped) {
        if (!swapped) {
            value(*e.left);
            value(*e.right);
        } else if (IsLiteral(*e.left) || IsLiteral(*e.right)) {
            value(*e.right);
            value(*e.left);
        } else {
            value(*e.left);
            value(*e.right);
            out_.action(ActionCode::StackSwap);
        }
    }

    void binary(const Expr& e) {
        const std::string& op = e.op;
        if (op == "&&" || op == "||") {
            // Short circuit: the left value is the result when it decides the outcome.
            const Label end = out_.newLabel();
            // For a && b the duplicate is negated, so If jumps to end with the left value kept
            // when it is falsy. Otherwise the copy is popped and b's value takes its place. '0 &&
            // f()' leaves 0 without calling f.
            value(*e.left);
            out_.action(ActionCode::PushDuplicate);
            if (op == "&&")
                out_.action(ActionCode::Not);
            out_.branch(ActionCode::If, end);
            out_.action(ActionCode::Pop);
            value(*e.right);
            out_.bind(end);
            return;
        }
        if (op == "===" || op == "!==") {
            // The hint keeps the first two characters, so '===' suggests '==' and '!==' suggests
            // '!='.
            throw CompileFailure(
                e.line, e.column,
                "'" + op + "' needs Flash Player 6; use '" + op.substr(0, 2) + "' instead");
        }
        ActionCode code = ActionCode::Add2;
        // ArithmeticCode overwrites code only when the operator is in its table.
        if (ArithmeticCode(op, code)) {
            operands(e, false);
            out_.action(code);
        } else if (op == "==" || op == "!=") {
            operands(e, false);
            // != is Equals2 followed by Not.
            out_.action(ActionCode::Equals2);
            if (op == "!=")
                out_.action(ActionCode::Not);
        } else if (op == "<" || op == ">=") {
            // a >= b is !(a < b).
            operands(e, false);
            out_.action(ActionCode::Less2);
            if (op == ">=")
                out_.action(ActionCode::Not);
        } else {
            // a > b is b < a, and a <= b is !(b < a): version 5 has no Greater action.
            operands(e, true);
            out_.action(ActionCode::Less2);
            if (op == "<=")
                out_.action(ActionCode::Not);
        }
    }

    // ---- assignment ----

    Reference reference(const Expr& target) {
        // Member and Index targets store to members. An identifier naming a clip property is a
        // Property store, and any other identifier is a Variable. Read-only properties fail at
        // compile time, e.g. '_xmouse = 0'.
        if (target.kind == Expr::Kind::Member || target.kind == Expr::Kind::Index) {
            return Reference{Reference::Kind::Member, &target};
        }
        const int property = ClipPropertyIndex(target.text);
        if (property < 0)
            return Reference{Reference::Kind::Variable, &target};
        if (IsReadOnlyClipProperty(property)) {
            fail(target, "cannot assign to read-only property '" + target.text + "'");
        }
        return Reference{Reference::Kind::Property, &target, property};
    }

    // Pushes what the store action needs below the new value.
    void storePrefix(const Reference& r) {
        // Variable pushes [name], Property pushes ["", index] and Member pushes [object, key]. The
        // new value then goes on top.
        switch (r.kind) {
            case Reference::Kind::Variable:
                out_.pushString(r.target->text);
                break;
            case Reference::Kind::Property:
                out_.pushString("");
                out_.pushNumber(r.property);
                break;
            case Reference::Kind::Member:
                value(*r.target->left);
                memberKey(*r.target);
                break;
        }
    }

    void memberKey(const Expr& target) {
        if (target.kind == Expr::Kind::Member) {
            out_.pushString(target.text);
        } else {
            value(*target.right);
        }
    }

    // Pushes the store prefix and the current value, evaluating the object and key once:
    // [object, key, object[key]] for members.
    void readModifyPrefix(const Reference& r) {
        switch (r.kind) {
            // The name is pushed twice, and GetVariable replaces the upper copy with the value:
            // [name, value].
            case Reference::Kind::Variable:
                out_.pushString(r.target->text);
                out_.pushString(r.target->text);
                out_.action(ActionCode::GetVariable);
                break;
            case Reference::Kind::Property:
                // Two target/index pairs; GetProperty consumes the upper pair, leaving ["", index,
                // value].
                for (int i = 0; i < 2; ++i) {
                    out_.pushString("");
                    out_.pushNumber(r.property);
                }
                out_.action(ActionCode::GetProperty);
                break;
            case Reference::Kind::Member: {
                const Expr& target = *r.target;
                // A Member name or a literal index can be pushed again at no cost. Any other key
                // expression would run twice, so it is evaluated once into register 0 and read
                // back.
                const bool constantKey =
                    target.kind == Expr::Kind::Member || IsLiteral(*target.right);
                value(*target.left);
                if (!constantKey) {
                    // Keep a computed key in register 0 so it is evaluated once.
                    value(*target.right);
                    out_.storeRegister(0);
                    out_.action(ActionCode::Pop);
                }
                auto key = [&] {
                    if (constantKey) {
                        memberKey(target);
                    } else {
                        out_.pushRegister(0);
                    }
                };
                // Stack trace: [obj], dup [obj, obj], key [obj, obj, key], GetMember [obj, value],
                // key [obj, value, key], StackSwap [obj, key, value].
                out_.action(ActionCode::PushDuplicate);
                key();
                out_.action(ActionCode::GetMember);
                key();
                out_.action(ActionCode::StackSwap);
                break;
            }
        }
    }

    // Stores the value on top of the stack; when the value is wanted it is kept in
    // register 0 across the store (nothing else runs in between).
    void store(const Reference& r, bool wanted) {
        // StoreRegister leaves the value on the stack (hence the Pop after it in
        // readModifyPrefix), so the store below still receives it.
        if (wanted)
            out_.storeRegister(0);
        switch (r.kind) {
            case Reference::Kind::Variable:
                out_.action(ActionCode::SetVariable);
                break;
            case Reference::Kind::Property:
                out_.action(ActionCode::SetProperty);
                break;
            case Reference::Kind::Member:
                out_.action(ActionCode::SetMember);
                break;
        }
        if (wanted)
            out_.pushRegister(0);
    }

    void assign(const Expr& e, bool wanted) {
        const Reference r = reference(*e.left);
        // Plain '=' reads nothing back: prefix, new value, store.
        if (e.op == "=") {
            storePrefix(r);
            value(*e.right);
            store(r, wanted);
            return;
        }
        ActionCode code = ActionCode::Add2;
        // The operator without its '=': '+=' becomes '+' and so Add2, and '>>>=' becomes '>>>'.
        ArithmeticCode(e.op.substr(0, e.op.size() - 1), code);
        readModifyPrefix(r);
        // Before the action the stack is [prefix..., current, right]. The result replaces the last
        // two, leaving the layout the store expects.
        value(*e.right);
        out_.action(code);
        store(r, wanted);
    }

    void update(const Expr& e, bool wanted) {
        const Reference r = reference(*e.left);
        const ActionCode step = e.op == "++" ? ActionCode::Increment : ActionCode::Decrement;
        // A prefix update, or one whose value is dropped, needs only the new value: read, step,
        // store. store keeps a copy when the value is wanted.
        if (e.prefix || !wanted) {
            readModifyPrefix(r);
            out_.action(step);
            store(r, wanted);
            return;
        }
        // Postfix with its value used: the result is the old value as a number.
        switch (r.kind) {
            case Reference::Kind::Variable:
                // For x++ with x = "5": ToNumber gives [5], dup [5, 5], Increment [5, 6], name and
                // swap [5, name, 6], then SetVariable stores 6 and leaves 5.
                out_.pushString(e.left->text);
                out_.action(ActionCode::GetVariable);
                out_.action(ActionCode::ToNumber);
                out_.action(ActionCode::PushDuplicate);
                out_.action(step);
                out_.pushString(e.left->text);
                out_.action(ActionCode::StackSwap);
                out_.action(ActionCode::SetVariable);
                break;
            case Reference::Kind::Property:
                // The property is read twice: once as the old value kept under the store, and once
                // by readModifyPrefix for the step.
                value(*e.left);
                out_.action(ActionCode::ToNumber);
                readModifyPrefix(r);
                out_.action(step);
                store(r, false);
                break;
            case Reference::Kind::Member:
                // After ToNumber the stack is [object, key, old]. Register 0 keeps the old number
                // while the step and SetMember consume the rest, and it is then pushed as the
                // result.
                readModifyPrefix(r);
                out_.action(ActionCode::ToNumber);
                out_.storeRegister(0);
                out_.action(step);
                out_.action(ActionCode::SetMember);
                out_.pushRegister(0);
                break;
        }
    }

    // ---- calls ----

    void pushArguments(const std::vector<ExprPtr>& arguments) {
        // Arguments go last to first with the count on top, the same layout InitArray uses, so
        // f(a, b) pushes b, a, 2.
        for (auto it = arguments.rbegin(); it != arguments.rend(); ++it)
            value(**it);
        out_.pushNumber(static_cast<double>(arguments.size()));
    }

    // Compiles a call; returns whether it left a value (the movie-control actions do not).
    bool call(const Expr& e) {
        const Expr& callee = *e.left;
        // A plain name is first tried as a built-in. Otherwise CallFunction finds the function by
        // name at run time from [args..., count, name].
        if (callee.kind == Expr::Kind::Identifier) {
            bool leavesValue = false;
            if (builtin(e, leavesValue))
                return leavesValue;
            pushArguments(e.arguments);
            out_.pushString(callee.text);
            out_.action(ActionCode::CallFunction);
            return true;
        }
        pushArguments(e.arguments);
        // Method calls push [args..., count, object, key].
        if (callee.kind == Expr::Kind::Member || callee.kind == Expr::Kind::Index) {
            value(*callee.left);
            memberKey(callee);
        } else {
            // A function value called directly: CallMethod with an undefined name.
            value(callee);
            out_.pushUndefined();
        }
        out_.action(ActionCode::CallMethod);
        return true;
    }

    void construct(const Expr& e) {
        const Expr& callee = *e.left;
        pushArguments(e.arguments);
        // new Name(...) looks up the constructor by name. new a.b(...) and new a[k](...) use
        // NewMethod with the object and key, as call() does.
        if (callee.kind == Expr::Kind::Identifier) {
            out_.pushString(callee.text);
            out_.action(ActionCode::NewObject);
            return;
        }
        if (callee.kind == Expr::Kind::Member || callee.kind == Expr::Kind::Index) {
            value(*callee.left);
            memberKey(callee);
        } else {
            value(callee);
            out_.pushUndefined();
        }
        out_.action(ActionCode::NewMethod);
    }

    void arity(const Expr& call, size_t least, size_t most) {
        const size_t count = call.arguments.size();
        if (count >= least && count <= most)
            return;
        // getURL with four arguments fails with "'getURL' takes 1 to 3 arguments, not 4".
        std::string expected = std::to_string(least);
        if (most != least)
            expected += " to " + std::to_string(most);
        fail(call, "'" + call.left->text + "' takes " + expected +
                       (most == 1 && least == 1 ? " argument" : " arguments") + ", not " +
                       std::to_string(count));
    }

    static bool IsFrameNumber(const Expr& e) {
        // Frames are counted from 1, and the upper bound keeps number - 1 within the 16 bits of
        // ActionGotoFrame.
        return e.kind == Expr::Kind::Number && e.number >= 1 && e.number <= 65536 &&
               e.number == std::trunc(e.number);
    }

    static bool IsLevel(const Expr& e) {
        // Whole numbers from 0 to the largest signed 32-bit integer, so the cast to long long and
        // the "_level" name come out exact.
        return e.kind == Expr::Kind::Number && e.number >= 0 && e.number <= 2147483647.0 &&
               e.number == std::trunc(e.number);
    }

    // The method argument of getURL and the load functions, as GetURL2 flags.
    uint8_t method(const Expr& call, size_t index) {
        // An absent argument gives kSendVarsNone. A present one must be a string literal, matched
        // after ASCII upper-casing, so "post" is accepted, while a variable holding the method
        // fails.
        if (call.arguments.size() <= index)
            return kSendVarsNone;
        const Expr& m = *call.arguments[index];
        if (m.kind == Expr::Kind::String) {
            std::string upper;
            for (char c : m.text)
                upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
            if (upper == "GET")
                return kSendVarsGet;
            if (upper == "POST")
                return kSendVarsPost;
        }
        fail(m, "the method must be \"GET\" or \"POST\"");
    }

    void getUrl(const std::string& url, const std::string& target) {
        // Both strings go into the GetURL payload, each NUL-terminated in the movie's encoding by
        // appendString.
        std::vector<uint8_t> payload;
        out_.appendString(payload, url);
        out_.appendString(payload, target);
        out_.record(ActionCode::GetURL, payload);
    }

    // The movie-control functions and the other built-ins the player runs as actions of
    // their own, when called by name without an object. Returns false for other names.
    bool builtin(const Expr& e, bool& leavesValue) {
        const std::string& name = e.left->text;
        const auto& args = e.arguments;
        struct Simple {
            const char* name;
            ActionCode code;
        };
        static const Simple kNoArguments[] = {
            {"stop", ActionCode::Stop},
            {"play", ActionCode::Play},
            {"nextFrame", ActionCode::NextFrame},
            {"prevFrame", ActionCode::PreviousFrame},
            {"stopAllSounds", ActionCode::StopSounds},
            {"toggleHighQuality", ActionCode::ToggleQuality},
        };
        // These six compile to one action each and reject any argument.
        for (const Simple& s : kNoArguments) {
            if (name == s.name) {
                arity(e, 0, 0);
                out_.action(s.code);
                return true;
            }
        }
        if (name == "gotoAndStop" || name == "gotoAndPlay") {
            // Two arguments would mean a scene name, which is rejected before the arity check.
            if (args.size() == 2)
                fail(e, "'" + name + "' with a scene is not supported");
            arity(e, 1, 1);
            const bool play = name == "gotoAndPlay";
            const Expr& frame = *args[0];
            // A literal frame number becomes GotoFrame with its 0-based index in two little-endian
            // bytes, so gotoAndStop(10) writes {9, 0}. A string literal becomes GoToLabel. Both
            // only move the playhead, so gotoAndPlay adds Play after them.
            if (IsFrameNumber(frame)) {
                // ActionGotoFrame counts frames from 0.
                const auto index = static_cast<uint32_t>(frame.number) - 1;
                out_.record(ActionCode::GotoFrame,
                            {static_cast<uint8_t>(index & 0xFF), static_cast<uint8_t>(index >> 8)});
            } else if (frame.kind == Expr::Kind::String) {
                std::vector<uint8_t> label;
                out_.appendString(label, frame.text);
                out_.record(ActionCode::GoToLabel, label);
            } else {
                // Any other expression is computed at run time. GotoFrame2 carries the play choice
                // in its flag byte, so no Play follows.
                value(frame);
                out_.record(ActionCode::GotoFrame2, {play ? kGotoAndPlay : kGotoAndStop});
                return true;
            }
            if (play)
                out_.action(ActionCode::Play);
            return true;
        }
        if (name == "getURL") {
            arity(e, 1, 3);
            const uint8_t flags = method(e, 2);
            // The short GetURL record needs a literal URL, a literal or absent target and no
            // method. Every other case uses GetURL2 with [url, target] on the stack, pushing ""
            // for an absent target.
            const bool constantTarget = args.size() < 2 || args[1]->kind == Expr::Kind::String;
            if (args[0]->kind == Expr::Kind::String && constantTarget && args.size() < 3) {
                getUrl(args[0]->text, args.size() < 2 ? std::string() : args[1]->text);
                return true;
            }
            value(*args[0]);
            if (args.size() < 2) {
                out_.pushString("");
            } else {
                value(*args[1]);
            }
            out_.record(ActionCode::GetURL2, {flags});
            return true;
        }
        if (name == "loadMovieNum") {
            arity(e, 2, 3);
            const uint8_t flags = method(e, 2);
            const Expr& level = *args[1];
            // A constant level becomes the target name at compile time, so 3 gives "_level3".
            // Otherwise Add2 joins "_level" and the level at run time.
            if (IsLevel(level)) {
                const std::string target =
                    "_level" + std::to_string(static_cast<long long>(level.number));
                if (args[0]->kind == Expr::Kind::String && args.size() < 3) {
                    getUrl(args[0]->text, target);
                    return true;
                }
                value(*args[0]);
                out_.pushString(target);
            } else {
                value(*args[0]);
                out_.pushString("_level");
                value(level);
                out_.action(ActionCode::Add2);
            }
            out_.record(ActionCode::GetURL2, {flags});
            return true;
        }
        if (name == "loadMovie") {
            arity(e, 2, 3);
            const uint8_t flags = method(e, 2);
            value(*args[0]);
            value(*args[1]);
            // Same stack as getURL, [url, target]. kLoadTargetSprite added to the method flags is
            // the one difference from loadMovieNum's record.
            out_.record(ActionCode::GetURL2, {static_cast<uint8_t>(flags | kLoadTargetSprite)});
            return true;
        }
        if (name == "trace") {
            // trace leaves nothing, so leavesValue stays false and a used value reads as
            // undefined.
            arity(e, 1, 1);
            value(*args[0]);
            out_.action(ActionCode::Trace);
            return true;
        }
        // Built-ins with a result.
        static const Simple kOneArgument[] = {
            {"int", ActionCode::ToInteger},
            {"random", ActionCode::RandomNumber},
        };
        // int and random take one argument and leave their result; getTimer does the same with no
        // argument.
        for (const Simple& s : kOneArgument) {
            if (name == s.name) {
                arity(e, 1, 1);
                value(*args[0]);
                out_.action(s.code);
                leavesValue = true;
                return true;
            }
        }
        if (name == "getTimer") {
            arity(e, 0, 0);
            out_.action(ActionCode::GetTime);
            leavesValue = true;
            return true;
        }
        // Any other name compiles as an ordinary function call.
        return false;
    }

    ActionWriter& out_;
    std::vector<Loop> loops_;
};

}  // namespace

// A fresh Generator per program starts with no loops, while the writer keeps the code and labels.
void GenerateCode(const std::vector<StmtPtr>& program, ActionWriter& out) {
    Generator(out).body(program);
}

}  // namespace lv::swf::as
