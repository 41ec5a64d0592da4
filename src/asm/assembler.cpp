// The passes over the source: labels, directives, macros, conditional assembly and the
// listing. The first pass defines the symbols and fixes the size of every line; the passes
// after it write the bytes, until no symbol changes value (each EQU that names a symbol
// defined after it takes one more pass).
#include "asm/assembler.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "asm/context.h"
#include "asm/fields.h"
#include "asm/macros.h"

namespace ostra::asm6809 {

namespace {

// Where a line comes from, for its errors and its includes.
struct Frame {
    std::string file, dir;
    std::vector<std::string> calls;   // "in macro M called at f:n", innermost first
    int include_depth = 0, macro_depth = 0;
    // Null outside an expansion, and also for a file included from a macro body, whose lines
    // therefore get no argument substitution. It points to a local of expand(), which outlives the
    // nested run.
    const MacroCall *call = nullptr;  // the arguments, for an expansion's lines
    int id = 0;                       // conditionals and definitions must close in their frame
};

struct Location {
    std::string file;
    int line = 0;
    std::string chain;  // the macro calls that led to the line, for its errors
    // Position in the pass's count of handled lines, expansions included. all_errors() sorts on
    // it, since file and line alone can't order errors that come from includes and macros.
    int ordinal = 0;
};

// The innermost and outermost calls, with the count of those between (a recursion).
std::string chain_of(const std::vector<std::string> &calls) {
    if (calls.empty()) return "";
    std::string out = calls.front();
    // Up to three calls are written out in full. With five, the output is the first, "3 more
    // calls", and the fifth, because the loop below then starts at the last index.
    if (calls.size() > 3) out += ", " + std::to_string(calls.size() - 2) + " more calls";
    for (size_t i = calls.size() > 3 ? calls.size() - 1 : 1; i < calls.size(); i++) out += ", " + calls[i];
    return out;
}

struct Conditional {
    std::string name;
    // outer_active is what active() said before this conditional was pushed, so a conditional
    // nested in skipped text stays inactive in both its halves. taken is the result of the test,
    // and in_else is set once ELSE has been read.
    bool outer_active, taken, in_else;
    int frame;
    Location where;
};

// Each test compares the operand's value with zero, so IFGT 3 is taken and IFGT 0 is not.
const std::map<std::string, bool (*)(int64_t)> CONDITIONS = {
    {"IFEQ", [](int64_t v) { return v == 0; }}, {"IFNE", [](int64_t v) { return v != 0; }},
    {"IFGT", [](int64_t v) { return v > 0; }},  {"IFGE", [](int64_t v) { return v >= 0; }},
    {"IFLT", [](int64_t v) { return v < 0; }},  {"IFLE", [](int64_t v) { return v <= 0; }},
};

bool is_conditional(const std::string &m) {
    return CONDITIONS.count(m) || m == "IFDEF" || m == "IFNDEF" || m == "ELSE" || m == "ENDC" || m == "ENDIF";
}

// Operations that read no operand: the rest of their line is a comment.
bool takes_no_operand(const std::string &m) {
    return m == "MACRO" || m == "ENDM" || m == "ELSE" || m == "ENDC" || m == "ENDIF" ||
           (is_instruction(m) && !takes_operand(m));
}

std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        // Files with CRLF line ends give the same lines as files with LF. A final newline adds no
        // empty line, because getline then finds nothing more to read.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        lines.push_back(raw);
    }
    return lines;
}

// The folder that INCLUDE paths of a file are relative to ("." for a bare file name).
std::string folder_of(const std::filesystem::path &file) {
    const std::filesystem::path parent = file.parent_path();
    return parent.empty() ? "." : parent.string();
}

// Cuts a symbol key at its '#' to get the name to print. A key without one comes back whole, as
// find() then gives npos.
std::string plain_name(const std::string &key) { return key.substr(0, key.find('#')); }

struct Assembly;
using Directive = void (*)(Assembly &, const std::string &operand, const Frame &);
// Declared ahead because is_directive() needs the table, while the table's functions need the
// complete Assembly type.
const std::map<std::string, Directive> &directives();

bool is_directive(const std::string &m) {
    return directives().count(m) || is_conditional(m) || m == "EQU" || m == "SET" || m == "ORG" ||
           m == "MACRO" || m == "ENDM";
}

struct Assembly {
    Context c;
    Options options;
    // Once set, it stops the line loops at every nesting level and prevents further passes. It
    // also silences the "without ENDC" and "without ENDM" errors that stopping early would cause.
    bool fatal = false;

    // The line being handled.
    Location here;
    std::string text;                  // after macro arguments are put in
    bool listed = false;               // its listing line is written
    bool value_shown = false;          // EQU, SET: the listing shows the value, not an address
    int64_t value = 0;
    char mark = ' ';                   // '+' on the lines of a macro expansion
    bool skipped = false;

    std::vector<std::pair<int, Error>> errors, first_errors;  // this pass's, pass 1's (by ordinal)
    std::set<std::string> reported;
    std::map<std::string, Macro> macros;
    std::optional<Macro> recording;    // the macro whose body is being read
    int recording_frame = 0;
    int nested_definitions = 0;        // MACRO lines inside it, refused with their ENDM
    Location recording_where;
    std::vector<Conditional> conditionals;
    // scopes restarts with each pass, so that a block of local symbols is given the same number
    // again. frames keeps counting, so a frame's id is not reused.
    int frames = 0, scopes = 0;
    // Keys on both sides. An entry goes in when an equate's operand is unknown and comes out when
    // a later pass resolves it; equate() walks these links to find cycles.
    std::map<std::string, std::string> depends;        // unresolved EQU -> the symbol it waits for
    std::map<std::string, int64_t> first_address;      // labels in pass 1
    std::map<std::string, Location> defined_at;
    std::optional<std::pair<Location, std::string>> phase;  // a label that moved after pass 1

    void error_at(const Location &at, const std::string &message) {
        const Error e{at.file, at.line, message + (at.chain.empty() ? "" : " (" + at.chain + ")")};
        // The same text is recorded once per pass, however many times the line is reached.
        if (reported.insert(e.text()).second) errors.push_back({at.ordinal, e});
    }
    void error(const std::string &message) { error_at(here, message); }

    bool is_operation(const std::string &word) const {
        // A macro's name counts as an operation only after its ENDM has been read in the current
        // pass, since start_pass() empties macros.
        return is_instruction(word) || is_directive(word) || macros.count(word);
    }

    bool active() const {
        if (conditionals.empty()) return true;
        const Conditional &k = conditionals.back();
        // After IFEQ 1, taken is false: the lines up to ELSE are skipped and those after it are
        // assembled. With outer_active false, neither half is.
        return k.outer_active && (k.in_else ? !k.taken : k.taken);
    }

    void run_lines(const std::vector<std::string> &lines, int first_number, Frame f) {
        // The frame is taken by value so that each run gets its own id. Conditionals and macro
        // definitions store that id, which ties them to the file or expansion that opened them.
        f.id = ++frames;
        // END inside an included file or a macro also ends the enclosing loops, because c.ended is
        // shared by all frames.
        for (size_t i = 0; i < lines.size() && !c.ended && !fatal; i++)
            handle(lines[i], f, first_number + static_cast<int>(i));
        // Conditionals this frame left open are on top of the stack, so popping stops at the first
        // one that belongs to an enclosing frame.
        while (!conditionals.empty() && conditionals.back().frame == f.id) {
            if (!fatal) error_at(conditionals.back().where, conditionals.back().name + " without ENDC");
            conditionals.pop_back();
        }
        if (recording && recording_frame == f.id) {
            if (!fatal) error_at(recording_where, "macro " + recording->name + " without ENDM");
            recording.reset();
        }
    }

    void handle(const std::string &raw, const Frame &f, int number) {
        // Counted before anything can fail, and for expanded lines too, so this one counter serves
        // both the line limit and the order of errors.
        c.ordinal++;
        here = Location{f.file, number, chain_of(f.calls), c.ordinal};
        // Kept apart from c.pc, which moves as the line emits bytes; the listing needs the address
        // where the line began.
        c.line_start = c.pc;
        c.line_bytes.clear();
        listed = value_shown = skipped = false;
        mark = f.call ? '+' : ' ';
        text = raw;
        try {
            if (c.ordinal > options.max_lines)
                throw Fail{"more than " + std::to_string(options.max_lines) + " lines to assemble", true};
            // An absent argument is only noted here and refused further down, so it does no harm
            // on a skipped line or on a conditional's own line.
            std::string missing;
            if (f.call) text = substitute(raw, *f.call, missing);
            const Line l = split_line(text, [this](const std::string &w) { return is_operation(w); });
            // The order matters. Recording comes first, so that conditionals in a macro body are
            // stored rather than obeyed. Conditionals come before the active() test, so that ELSE
            // and ENDC are still seen in skipped text.
            if (recording) record(l, raw);
            else if (is_conditional(l.operation)) conditional(l, f);
            else if (!active()) skipped = true;
            else if (!missing.empty()) throw Fail{"missing macro argument " + missing};
            else line(l, f);
        } catch (const Fail &e) {
            error(e.message);
            // An ordinary failure costs only its own line, and the loop goes on to the next one,
            // so one pass can report many errors.
            fatal = fatal || e.fatal;
        }
        // Listed after handling, when the line's bytes are known. A line that ran nested lines was
        // already listed ahead of them.
        if (c.pass > 1 && !listed) list();
    }

    void line(const Line &l, const Frame &f) {
        const std::string &m = l.operation;
        if (m == "MACRO") return start_macro(l, f);
        if (m == "ENDM") throw Fail{"ENDM without MACRO"};
        const bool delimited = m == "FCC" || m == "FCN" || m == "FCS";
        const std::string operand = takes_no_operand(m) ? "" : operand_field(l.rest, delimited);
        // Handled before the label() call below, because the label here takes the operand's value
        // and not the current address, and it opens no new block of locals.
        if (m == "EQU" || m == "SET" || m == "=") return equate(l.label, m, operand);
        if (m == "ORG") {
            const int64_t at = c.eval_now(operand);
            if (at < 0 || at > 0xFFFF) throw Fail{"value " + std::to_string(at) + " out of range for 16 bits"};
            // Set before the label is defined, so a label on an ORG line gets the new address.
            c.pc = c.line_start = at;
        }
        // Defined before the operation runs, so the label holds the address of the line's first
        // byte and the operand can already refer to it.
        if (!l.label.empty()) label(l.label);
        if (m.empty() || m == "ORG") return;
        if (auto d = directives().find(m); d != directives().end()) return d->second(*this, operand, f);
        // Macros come after the directives with no risk of a clash, as start_macro() refuses the
        // name of an instruction or directive.
        if (auto mac = macros.find(m); mac != macros.end()) return expand(mac->second, operand, f);
        if (!assemble_instruction(c, m, operand)) throw Fail{"unknown mnemonic " + m};
    }

    // Returns false (after reporting) when the name cannot be defined here.
    bool define(const std::string &name, const Value &v, bool variable) {
        const std::string k = c.key(name);
        // c.defined holds this pass's definitions alone, so a value left from the previous pass is
        // no duplicate. A symbol made by SET may be set again, but SET on a label or an EQU symbol
        // is refused, and so is the reverse.
        const char *fault = !is_name(name) ? "bad label: "
                            : c.defined.count(k) && !(variable && c.variables.count(k)) ? "duplicate symbol " : nullptr;
        if (fault) {
            error(fault + name);
            return false;
        }
        if (variable) c.variables.insert(k);
        c.defined.insert(k);
        defined_at[k] = here;
        if (v.known) c.symbols[k] = v.v;
        else c.symbols.erase(k);
        return true;
    }

    // An address label; an ordinary one opens a new block of local symbols.
    void label(const std::string &name) {
        if (!define(name, Value{c.pc, true, {}}, false)) return;
        const std::string k = c.key(name);
        if (c.pass == 1) first_address[k] = c.pc;
        else if (first_address[k] != c.pc && !phase) phase = std::make_pair(here, name);
        // Numbers come from the running scopes counter and not from c.scope + 1, which could
        // repeat a number already given to a macro expansion.
        if (name.find('@') == std::string::npos) c.scope = ++scopes;
    }

    void equate(const std::string &name, const std::string &m, const std::string &operand) {
        if (name.empty()) throw Fail{"missing label for " + m};
        const Value v = c.eval_lenient(operand);
        value_shown = true;
        value = v.v;
        const bool variable = m != "EQU";
        if (!define(name, v, variable)) return;
        const std::string k = c.key(name);
        if (v.known) {
            depends.erase(k);
            return;
        }
        // With A EQU B, B EQU C and C EQU 5, pass 1 learns C, pass 2 learns B and pass 3 learns A;
        // pass 4 finds nothing changed and ends the work.
        depends[k] = c.key(v.unknown);
        if (c.pass == 1) return;
        // Follow what the symbol waits for: back to itself is a cycle that no pass resolves.
        std::string wait = depends[k];
        // The step limit ends the walk when it enters a cycle that k is not part of. For A EQU B
        // and B EQU A, the walk from A goes to B, then back to A, and is reported.
        for (size_t step = 0; step < depends.size() && !variable; step++) {
            if (wait == k) throw Fail{"symbol " + name + " is defined in terms of itself"};
            auto next = depends.find(wait);
            if (next == depends.end()) break;
            wait = next->second;
        }
        // Raised in any pass after the first, yet harmless if a later pass resolves the symbol:
        // start_pass() clears the errors, and only those of pass 1 and the last pass are returned.
        throw Fail{"undefined symbol " + v.unknown};
    }

    void conditional(const Line &l, const Frame &f) {
        const std::string &m = l.operation;
        // Reported without a throw, so the conditional is still opened or closed and the nesting
        // stays right.
        if (!l.label.empty() && active()) error("label not allowed on " + m);
        if (m == "ELSE" || m == "ENDC" || m == "ENDIF") {
            // A macro or included file cannot close or switch a conditional opened outside it.
            if (conditionals.empty() || conditionals.back().frame != f.id) throw Fail{m + " without IF"};
            Conditional &k = conditionals.back();
            if (m != "ELSE") return conditionals.pop_back();
            if (k.in_else) throw Fail{"second ELSE for " + k.name};
            k.in_else = true;
            return;
        }
        conditionals.push_back(Conditional{m, active(), false, false, f.id, here});
        // In skipped text the conditional is pushed just to match its ENDC. Its operand is not
        // evaluated, so it may name symbols that don't exist.
        if (!conditionals.back().outer_active) return;
        const std::string operand = operand_field(l.rest);
        // An error leaves the conditional open and not taken, so that its ENDC still matches.
        if (m == "IFDEF" || m == "IFNDEF") {
            if (!is_name(operand)) throw Fail{"bad symbol name for " + m + ": " + operand};
            // count() gives 0 or 1, so IFDEF is taken on 1 and IFNDEF on 0. A symbol defined
            // further down counts as undefined in later passes too, because c.defined starts each
            // pass afresh; this keeps the choice the same from pass to pass.
            conditionals.back().taken = c.defined.count(c.key(operand)) == (m == "IFDEF");
            return;
        }
        conditionals.back().taken = CONDITIONS.at(m)(c.eval_now(operand));
    }

    void start_macro(const Line &l, const Frame &f) {
        const std::string name = upper(l.label);
        recording = Macro{name, f.file, f.dir, here.line, {}};
        recording_frame = f.id;
        nested_definitions = 0;
        recording_where = here;
        // The body is read to its ENDM whatever the fault, so that it is not assembled.
        const std::string fault = l.label.empty()                            ? "missing name for MACRO"
                                  : !is_name(l.label)                        ? "bad macro name: " + l.label
                                  : is_instruction(name) || is_directive(name) ? "macro name " + l.label + " is a mnemonic"
                                  : macros.count(name)                       ? "duplicate macro " + l.label
                                                                             : "";
        if (fault.empty()) return;
        // The empty name tells record() to drop the body at its ENDM.
        recording->name.clear();
        error(fault);
    }

    void record(const Line &l, const std::string &raw) {
        if (l.operation == "MACRO") {
            // Counted before the throw, so that the inner definition's ENDM is matched to it and
            // does not end the outer macro.
            nested_definitions++;
            throw Fail{"MACRO inside the definition of macro " + recording->name};
        }
        if (l.operation == "ENDM" && nested_definitions) return void(nested_definitions--);
        if (nested_definitions) return;
        // The raw line is kept, with its argument references untouched; handle() substitutes them
        // at each expansion.
        if (l.operation != "ENDM") return recording->body.push_back(raw);
        if (!recording->name.empty()) macros[recording->name] = std::move(*recording);
        recording.reset();
    }

    // The lines of an included file or a macro body, run in place of the current line, which is
    // listed before them.
    void run_nested(const std::vector<std::string> &lines, int first_number, const Frame &inner) {
        if (c.pass > 1) list();
        // The nested lines overwrite here, so it is restored afterwards for errors still to come
        // on the calling line. listed is set again for the same reason: each nested line reset it,
        // and the caller would be listed twice.
        const Location outer = here;
        run_lines(lines, first_number, inner);
        here = outer;
        listed = true;
    }

    void expand(const Macro &m, const std::string &operand, const Frame &f) {
        // Fatal, so a macro that calls itself gives one error instead of going on at every level
        // as the calls return.
        if (f.macro_depth >= MAX_MACRO_DEPTH) throw Fail{"macro calls nested too deep: " + m.name, true};
        const MacroCall call = macro_arguments(operand);
        // The frame carries the macro's own file and folder, so errors in the body point to its
        // definition and its INCLUDE paths are relative to that file. The new call goes first and
        // the caller's chain follows, which gives the innermost-first order chain_of() expects.
        Frame inner{m.file, m.dir, {"in macro " + m.name + " called at " + f.file + ":" + std::to_string(here.line)},
                    f.include_depth, f.macro_depth + 1, &call, 0};
        inner.calls.insert(inner.calls.end(), f.calls.begin(), f.calls.end());
        const int outer_scope = c.scope;
        c.scope = ++scopes;  // each expansion has locals of its own
        run_nested(m.body, m.line + 1, inner);
        // Restored so that the caller's locals are visible again after the call, even if the body
        // defined ordinary labels.
        c.scope = outer_scope;
    }

    void include(const std::string &operand, const Frame &f) {
        if (f.include_depth >= MAX_INCLUDE_DEPTH) throw Fail{"includes nested too deep: " + operand, true};
        std::string path;
        const std::string &contents = named_file(c, operand, f.dir, "INCLUDE", &path);
        // Both depths are passed on, so recursion that alternates between macros and includes
        // still reaches a limit.
        run_nested(lines_of(contents), 1, Frame{path, folder_of(path), f.calls, f.include_depth + 1, f.macro_depth, nullptr, 0});
    }

    void end(const std::string &operand) {
        if (!operand.empty()) c.result.entry = static_cast<unsigned>(check16(c.eval(operand)));
        c.ended = true;
    }

    void list() {
        char buf[48];
        std::string &out = c.result.listing;
        if (skipped) {
            out += "      skipped     " + text;
            while (!out.empty() && out.back() == ' ') out.pop_back();
            out += '\n';
            return;
        }
        const auto &b = c.line_bytes;
        // Runs at least once, so a line without bytes still gets its row. Six bytes at $8000 give
        // two rows, 8000 with four bytes and the source text, then 8004 with two bytes.
        for (size_t i = 0; i == 0 || i < b.size(); i += 4) {
            std::string hex;
            for (size_t k = i; k < b.size() && k < i + 4; k++) {
                std::snprintf(buf, sizeof buf, "%02X ", b[k]);
                hex += buf;
            }
            const int64_t shown = value_shown ? value : c.line_start + static_cast<int64_t>(i);
            std::snprintf(buf, sizeof buf, "%04X%c %-12s", static_cast<unsigned>(shown & 0xFFFF),
                          value_shown ? '=' : mark, hex.c_str());
            out += buf;
            if (i == 0) out += text;
            while (!out.empty() && out.back() == ' ') out.pop_back();
            out += '\n';
        }
    }

    void start_pass(int pass) {
        c.pass = pass;
        c.pc = c.line_start = 0;
        c.dp = c.ordinal = c.scope = scopes = 0;
        c.bytes = 0;
        c.max_bytes = options.max_bytes;
        c.ended = false;
        // Cleared while c.symbols stays: operands can use last pass's values, but duplicates and
        // IFDEF are judged on this pass alone.
        c.defined.clear();
        c.variables.clear();
        c.result.bytes.clear();
        c.result.listing.clear();
        c.result.entry.reset();
        macros.clear();
        conditionals.clear();
        recording.reset();
        errors.clear();
        reported.clear();
        phase.reset();
        // Entered again in every pass because c.defined was just emptied, and before the first
        // line so that IFDEF sees them from the start.
        for (const auto &[name, v] : options.defines) {
            c.symbols[name] = v;
            c.defined.insert(name);
        }
    }

    // Pass 1's errors and the last pass's, each once, in source order.
    std::vector<Error> all_errors() {
        std::vector<std::pair<int, Error>> all = first_errors;
        // When the work stopped in pass 1, errors is the same list as first_errors, so adding it
        // would only repeat it.
        if (c.pass > 1) all.insert(all.end(), errors.begin(), errors.end());
        // Stable, so that for the same line pass 1's errors stay ahead of the last pass's.
        std::stable_sort(all.begin(), all.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        std::set<std::string> seen;
        std::vector<Error> out;
        for (const auto &[ordinal, e] : all)
            if (seen.insert(e.text()).second) out.push_back(e);
        return out;
    }

    Result run(const std::string &source, const std::string &filename, const std::string &dir) {
        const std::vector<std::string> lines = lines_of(source);
        std::map<std::string, int64_t> before;
        bool settled = false;
        for (int pass = 1; pass <= MAX_PASSES && !fatal && !settled; pass++) {
            before = c.symbols;
            start_pass(pass);
            run_lines(lines, 1, Frame{filename, dir, {}, 0, 0, nullptr, 0});
            if (pass == 1) first_errors = errors;
            else settled = c.symbols == before;
        }
        if (!settled && !fatal) {
            auto k = c.symbols.begin();
            while (k != c.symbols.end() && before.count(k->first) && before.at(k->first) == k->second) ++k;
            if (k != c.symbols.end())
                error_at(defined_at[k->first], "value of " + plain_name(k->first) + " still changing after " +
                                                   std::to_string(MAX_PASSES) + " passes");
        }
        if (phase && errors.empty() && first_errors.empty()) error_at(phase->first, "phase error at " + phase->second);
        Result r = std::move(c.result);
        r.errors = all_errors();
        for (const auto &file : c.files) r.files.push_back(file.first);
        for (const auto &[k, v] : c.symbols)
            if (k.find('@') == std::string::npos) r.symbols[k] = static_cast<int>(v);
        return r;
    }
};

const std::map<std::string, Directive> &directives() {
    using A = Assembly;
    using S = const std::string &;
    // Built on the first call and then shared. The functions capture nothing, which lets them
    // convert to the plain Directive pointer; they get the assembly as an argument.
    static const std::map<std::string, Directive> table = {
        {"FCB",        [](A &a, S o, const Frame &) { define_bytes(a.c, o, 1); }},
        {"FDB",        [](A &a, S o, const Frame &) { define_bytes(a.c, o, 2); }},
        {"FCC",        [](A &a, S o, const Frame &) { define_string(a.c, o, "FCC"); }},
        {"FCN",        [](A &a, S o, const Frame &) { define_string(a.c, o, "FCN"); }},
        {"FCS",        [](A &a, S o, const Frame &) { define_string(a.c, o, "FCS"); }},
        {"RMB",        [](A &a, S o, const Frame &) { a.c.advance(a.c.eval_now(o), "RMB"); }},
        {"ZMB",        [](A &a, S o, const Frame &) { zero_bytes(a.c, o); }},
        {"FILL",       [](A &a, S o, const Frame &) { fill(a.c, o); }},
        {"ALIGN",      [](A &a, S o, const Frame &) { align(a.c, o); }},
        {"SETDP",      [](A &a, S o, const Frame &) { set_direct_page(a.c, o); }},
        {"INCLUDE",    [](A &a, S o, const Frame &f) { a.include(o, f); }},
        {"INCLUDEBIN", [](A &a, S o, const Frame &f) { include_binary(a.c, o, f.dir); }},
        {"END",        [](A &a, S o, const Frame &) { a.end(o); }},
    };
    return table;
}

}  // namespace

Result assemble(const std::string &source, const std::string &filename, const std::string &include_dir,
                const Options &options) {
    Assembly a;
    a.options = options;
    return a.run(source, filename, include_dir);
}

Result assemble_file(const std::string &path, const Options &options) {
    std::string text;
    const std::string problem = path.find('\0') != std::string::npos ? "has a NUL byte in its name" : file_problem(path);
    if (problem.empty() && read_file(path, text)) {
        Result r = assemble(text, path, folder_of(path), options);
        r.files.insert(r.files.begin(), path);
        return r;
    }
    Result r;
    r.errors.push_back(Error{path, 0, problem.empty() || problem == "missing" ? "cannot read source file"
                                                                              : "source file " + problem});
    return r;
}

}  // namespace ostra::asm6809
