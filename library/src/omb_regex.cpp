// The matcher of regular-expression constraints.
//
// A constraint expression is compiled by czmq (zrex) to decide whether it is valid, and the
// compiled form is kept in the constraint. czmq's engine is not used for matching: it reads a
// bracket class as a plain set ([a-z] holds 'a', '-' and 'z'), loops forever on a repeated part
// that can match nothing (as in (a*)* or x**), stops the process on internal assertions for some
// expressions, and its compiler never returns from a closing parenthesis without an opening one
// or reads past the text after a final backslash or an open parenthesis. Expressions are
// therefore read here in the same dialect (^ $ . [] [^] with ranges, groups, |, * + ? and their
// lazy forms, \d \D \s \S \w \W \n \r \t \f \v, any other escaped character taken as itself) and
// matched by a simulation of all alternatives at once: time proportional to the text length
// times the expression size, no recursion on the text. Malformed expressions are refused before
// czmq sees them.
#include "omb_private.h"

#include <bitset>
#include <string>
#include <vector>

namespace {

class ConstraintRegex {
public:
    // False when the expression is malformed.
    bool compile(const char *pattern)
    {
        p_ = pattern;
        depth_ = 0;
        czmq_code_ = 5;
        literal_run_ = false;
        nodes_.clear();
        program_.clear();
        classes_.clear();
        int root = alternation();
        if (root < 0 || *p_ != '\0')
            return false;
        generate(root);
        emit({Op::match});
        return true;
    }

    // Whether czmq can compile the expression without overrunning its fixed program buffer:
    // its compiler checks every byte it appends but not the room it makes for a quantifier, so
    // an expression near the 256-byte limit would make it write past its record. The count below
    // is an upper bound of the bytes it emits.
    bool fits_czmq() const { return czmq_code_ <= s_czmq_code_limit; }

    // Whether the expression matches somewhere in the text.
    bool search(const char *text, size_t length) const
    {
        std::vector<int> current, next, stack;
        std::vector<size_t> seen(program_.size(), 0);
        for (size_t at = 0;; ++at) {
            // A new attempt starts at every position: the search is not anchored.
            if (add(current, seen, stack, 0, at, length))
                return true;
            if (at == length)
                return false;
            const unsigned char c = static_cast<unsigned char>(text[at]);
            next.clear();
            for (int pc : current) {
                const Inst &inst = program_[pc];
                const bool step = inst.op == Op::any || (inst.op == Op::byte && inst.c == c) ||
                                  (inst.op == Op::set && classes_[inst.x].test(c));
                if (step && add(next, seen, stack, pc + 1, at + 1, length))
                    return true;
            }
            current.swap(next);
        }
    }

private:
    using Set = std::bitset<256>;
    static constexpr int s_max_depth = 64;
    static constexpr size_t s_czmq_code_limit = 240;

    // Bytes czmq emits: a run of plain characters 3, a quantifier up to 5 (it may split the run),
    // a branch 3, a group 4, any other atom at most 3.
    void count(size_t bytes, bool literal = false)
    {
        if (!literal || !literal_run_)
            czmq_code_ += bytes;
        literal_run_ = literal;
    }

    enum class Kind { byte, any, set, bol, eol, cat, alt, star, plus, quest };
    struct Node {
        Kind kind;
        unsigned char c = 0;
        int set = 0;
        std::vector<int> kids;
    };

    enum class Op { byte, any, set, bol, eol, split, jump, match };
    struct Inst {
        Op op;
        unsigned char c = 0;
        int x = 0, y = 0;
    };

    int node(Kind kind, unsigned char c = 0, int set = 0)
    {
        nodes_.push_back({kind, c, set, {}});
        return static_cast<int>(nodes_.size()) - 1;
    }

    int alternation()
    {
        int first = branch();
        if (first < 0 || *p_ != '|')
            return first;
        int alt = node(Kind::alt);
        nodes_[alt].kids.push_back(first);
        while (*p_ == '|') {
            ++p_;
            count(3);
            int next = branch();
            if (next < 0)
                return -1;
            nodes_[alt].kids.push_back(next);
        }
        return alt;
    }

    int branch()
    {
        int cat = node(Kind::cat);
        while (*p_ && *p_ != '|' && *p_ != ')') {
            if (*p_ == '*' || *p_ == '+')
                return -1; // nothing to repeat
            int piece = atom();
            if (piece < 0)
                return -1;
            // Stacked quantifiers fold into one: two '+' give '+', two '?' give '?', any other
            // pair '*'. A '?' right after '*' or '+' makes it lazy, which matches the same texts.
            char q = 0;
            while (*p_ == '*' || *p_ == '+' || *p_ == '?') {
                const char next = *p_++;
                count(5);
                if ((next == '*' || next == '+') && *p_ == '?') {
                    ++p_;
                    count(5);
                }
                q = !q ? next : (q == next && q != '*') ? q : '*';
            }
            if (q) {
                int wrapped = node(q == '*' ? Kind::star : q == '+' ? Kind::plus : Kind::quest);
                nodes_[wrapped].kids.push_back(piece);
                piece = wrapped;
            }
            nodes_[cat].kids.push_back(piece);
        }
        return cat;
    }

    static void add_escape_class(Set &set, char e)
    {
        for (int c = 0; c < 256; ++c) {
            bool in = false;
            switch (e) {
            case 'd': case 'D': in = isdigit(c); break;
            case 's': case 'S': in = isspace(c); break;
            default: in = isalnum(c) || c == '_'; break;
            }
            if (isupper(static_cast<unsigned char>(e)))
                in = !in;
            if (in)
                set.set(c);
        }
    }

    static bool is_class_escape(char e) { return e && strchr("dDsSwW", e) != nullptr; }

    static unsigned char escaped_char(char e)
    {
        switch (e) {
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        case 'f': return '\f';
        case 'v': return '\v';
        default: return static_cast<unsigned char>(e);
        }
    }

    int set_node(const Set &set)
    {
        classes_.push_back(set);
        return node(Kind::set, 0, static_cast<int>(classes_.size()) - 1);
    }

    int atom()
    {
        const char c = *p_++;
        switch (c) {
        case '^':
            count(3);
            return node(Kind::bol);
        case '$':
            count(3);
            return node(Kind::eol);
        case '.':
            count(3);
            return node(Kind::any);
        case '\\': {
            const char e = *p_;
            if (!e)
                return -1;
            ++p_;
            count(3);
            if (is_class_escape(e)) {
                Set set;
                add_escape_class(set, e);
                return set_node(set);
            }
            return node(Kind::byte, escaped_char(e));
        }
        case '[':
            count(3);
            return bracket();
        case '(': {
            if (++depth_ > s_max_depth)
                return -1;
            count(4);
            int inner = alternation();
            if (inner < 0 || *p_ != ')')
                return -1;
            ++p_;
            --depth_;
            literal_run_ = false;
            return inner;
        }
        default:
            count(3, true);
            return node(Kind::byte, static_cast<unsigned char>(c));
        }
    }

    int bracket()
    {
        Set set;
        bool negate = false;
        if (*p_ == '^') {
            negate = true;
            ++p_;
        }
        while (*p_ && *p_ != ']') {
            if (*p_ == '\\') {
                const char e = p_[1];
                if (!e)
                    return -1;
                p_ += 2;
                if (is_class_escape(e))
                    add_escape_class(set, e);
                else
                    set.set(escaped_char(e));
                continue;
            }
            const unsigned char first = static_cast<unsigned char>(*p_);
            const unsigned char last = static_cast<unsigned char>(p_[1] == '-' ? p_[2] : 0);
            if (last && last != ']' && last != '\\' && last >= first) {
                for (unsigned int x = first; x <= last; ++x)
                    set.set(x);
                p_ += 3;
                continue;
            }
            set.set(first);
            ++p_;
        }
        if (*p_ != ']')
            return -1;
        ++p_;
        if (negate)
            set.flip();
        return set_node(set);
    }

    int emit(Inst inst)
    {
        program_.push_back(inst);
        return static_cast<int>(program_.size()) - 1;
    }
    int here() const { return static_cast<int>(program_.size()); }

    // Recursion follows the nesting of groups and quantifiers only (at most 2 * 64 + 2 deep).
    void generate(int index)
    {
        const Node n = nodes_[index];
        switch (n.kind) {
        case Kind::byte: emit({Op::byte, n.c}); break;
        case Kind::any: emit({Op::any}); break;
        case Kind::set: emit({Op::set, 0, n.set}); break;
        case Kind::bol: emit({Op::bol}); break;
        case Kind::eol: emit({Op::eol}); break;
        case Kind::cat:
            for (int kid : n.kids)
                generate(kid);
            break;
        case Kind::alt: {
            std::vector<int> jumps;
            for (size_t i = 0; i < n.kids.size(); ++i) {
                if (i + 1 < n.kids.size()) {
                    int split = emit({Op::split});
                    program_[split].x = here();
                    generate(n.kids[i]);
                    jumps.push_back(emit({Op::jump}));
                    program_[split].y = here();
                } else
                    generate(n.kids[i]);
            }
            for (int j : jumps)
                program_[j].x = here();
            break;
        }
        case Kind::star: {
            int split = emit({Op::split});
            program_[split].x = here();
            generate(n.kids[0]);
            emit({Op::jump, 0, split});
            program_[split].y = here();
            break;
        }
        case Kind::plus: {
            int start = here();
            generate(n.kids[0]);
            int split = emit({Op::split, 0, start});
            program_[split].y = here();
            break;
        }
        case Kind::quest: {
            int split = emit({Op::split});
            program_[split].x = here();
            generate(n.kids[0]);
            program_[split].y = here();
            break;
        }
        }
    }

    // Adds the thread at pc and every instruction it reaches without reading, for position `at`
    // (`seen` holds the position + 1 at which an instruction was last added). True on a match.
    bool add(std::vector<int> &list, std::vector<size_t> &seen, std::vector<int> &stack, int pc,
             size_t at, size_t length) const
    {
        stack.clear();
        stack.push_back(pc);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            if (seen[i] == at + 1)
                continue;
            seen[i] = at + 1;
            const Inst &inst = program_[i];
            switch (inst.op) {
            case Op::match:
                return true;
            case Op::jump:
                stack.push_back(inst.x);
                break;
            case Op::split:
                stack.push_back(inst.y);
                stack.push_back(inst.x);
                break;
            case Op::bol:
                if (at == 0)
                    stack.push_back(i + 1);
                break;
            case Op::eol:
                if (at == length)
                    stack.push_back(i + 1);
                break;
            default:
                list.push_back(i);
                break;
            }
        }
        return false;
    }

    const char *p_ = nullptr;
    int depth_ = 0;
    size_t czmq_code_ = 0;
    bool literal_run_ = false;
    std::vector<Node> nodes_;
    std::vector<Inst> program_;
    std::vector<Set> classes_;
};

} // namespace

bool model_regex_is_valid(const char *pattern)
{
    ConstraintRegex regex;
    return regex.compile(pattern) && regex.fits_czmq();
}

bool model_regex_search(const char *pattern, const char *text, size_t length)
{
    ConstraintRegex regex;
    return regex.compile(pattern) && regex.search(text, length);
}
