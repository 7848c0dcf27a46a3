/*
 * Turns the command line into Settings and writes the help, both from one table of options.
 * ParseCommandLine walks the words: plain ones become inputs, while an option goes to ParseOption,
 * which finds its row in kOptions, gathers the values its arity asks for and calls the row's apply
 * function to store them. In these helpers an empty problem string means success and any other
 * text is the message to show. Checks that involve several options at once mostly wait until the
 * last word is read, so that the order of the options does not matter to them.
 */
#include "cli/options.h"

#include "cli/analysis_commands.h"

#include "cli/failure.h"
#include "strings/encoding_names.h"

#include <array>
#include <charconv>
#include <limits>
#include <string_view>

namespace tarvisk::cli {
namespace {

// How many words follow an option. `Optional` takes the next word unless there is none or it looks
// like an option; "--name=value" always supplies the value.
enum class Arity { None, One, Optional, Two };

// Applies an option's words to the settings; returns a reason when they are not usable.
using ApplyOption = std::string (*)(Settings&, std::span<const Argument>);

// One row serves both parsing and help. `valueNames` is also the text of the error for a missing
// value ("--learn needs BROKEN CORRECT"), and `arity` is a promise to `apply`: a One function may
// read values[0] without checking, a Two function values[1] as well.
struct OptionRow {
  std::string_view name;
  std::string_view shortName;  // "" when there is none
  Arity arity;
  std::string_view valueNames;  // as shown by --help
  std::string_view help;
  ApplyOption apply;
};

// More converting threads than this would only add memory.
constexpr std::int32_t kMostJobs = 256;

// A whole argument read as a count: decimal digits with an optional '+', no more than 2^31 - 1.
std::optional<std::int32_t> ParseCount(std::string_view text) {
  // Only one '+' is dropped, because from_chars does not accept a plus sign itself.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // from_chars would accept a minus sign for a signed type, so it is refused here; this also
  // catches "+-5", which is "-5" by now.
  if (text.empty() || text.front() == '-') return std::nullopt;
  std::int64_t value = 0;
  // Parsing into 64 bits lets 3000000000 be read and then refused by the explicit limit below,
  // while a number too long even for 64 bits comes back as an error status. `end` must reach the
  // end of the text, or "12x" would pass as 12.
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (status != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::string ApplyTable(Settings& settings, std::span<const Argument> values) {
  // Steps are appended, not replaced, so repeated --table options keep their command-line order.
  // Both forms of the word are kept, since a SPEC may be a keyword or a file name.
  settings.tableSteps.push_back({values[0].text, values[0].path});
  return {};
}

std::string ApplyWidth(Settings& settings, std::span<const Argument> values) {
  const auto width = ParseCount(values[0].text);
  // The setting is written only after the value has passed, so a refused word leaves it untouched.
  if (!width) return Message("--width needs a whole number of 0 or more, not '", values[0].text, "'");
  settings.width = *width;
  return {};
}

std::string ApplySplit(Settings& settings, std::span<const Argument> values) {
  const auto length = ParseCount(values[0].text);
  // Zero is refused here, unlike in --width, where it means no wrapping: a cut every 0 bytes would
  // never move forward.
  if (!length || *length < 1)
    return Message("--split needs a whole number of 1 or more, not '", values[0].text, "'");
  settings.splitLength = *length;
  return {};
}

std::string ApplyCapitalize(Settings& settings, std::span<const Argument> values) {
  // The rule is matched exactly, case included; "After-Period" is refused.
  const std::string& rule = values[0].text;
  if (rule == "after-period") {
    settings.capitalize = CapitalizeRule::AfterPeriod;
  } else if (rule == "after-space") {
    settings.capitalize = CapitalizeRule::AfterSpace;
  } else {
    return Message("--capitalize needs after-period or after-space, not '", rule, "'");
  }
  return {};
}

std::string ApplySaveTable(Settings& settings, std::span<const Argument> values) {
  // The path form is stored rather than the text, so the file name stays in its native form.
  settings.saveTable = values[0].path;
  return {};
}

// Any name of UTF-8 or Windows-1251 ("UTF-8", "utf8", "CP1251", "windows-1251", "1251", ...); a
// character set the converter knows only by name gets a reason of its own.
std::optional<TextEncoding> ParseEncoding(std::string_view option, std::string_view name, std::string& problem) {
  // An empty optional compares unequal to every Encoding, so an unknown name falls through both
  // tests to the last message. A recognised name that is neither of the two gets the message that
  // points to --table instead. `problem` is written only when nothing is returned.
  const std::optional<Encoding> encoding = EncodingByName(name);
  if (encoding == Encoding::Utf8) return TextEncoding::Utf8;
  if (encoding == Encoding::Cp1251) return TextEncoding::Cp1251;
  if (encoding) {
    problem = Message(option, " takes cp1251 or utf8 (in any spelling); text in ", NamesOf(*encoding).title,
                      " is repaired with --table (see --list), not '", name, "'");
  } else {
    problem = Message(option, " needs cp1251 or utf8 (see --list), not '", name, "'");
  }
  return std::nullopt;
}

// The short names used in messages, spelled so that --from and --to accept them.
std::string_view EncodingName(TextEncoding encoding) { return encoding == TextEncoding::Utf8 ? "utf8" : "cp1251"; }

std::string ApplyFrom(Settings& settings, std::span<const Argument> values) {
  std::string problem;
  const auto encoding = ParseEncoding("--from", values[0].text, problem);
  // `problem` is filled whenever no encoding came back, so this return can never be mistaken for
  // success.
  if (!encoding) return problem;
  settings.from = encoding;
  return {};
}

std::string ApplyPlan(Settings& settings, std::span<const Argument> values) {
  std::string reason;
  std::optional<RepairPlan> plan = ParsePlan(values[0].text, &reason);
  if (!plan) return Message("--plan ", values[0].text, ": ", reason);
  // A later --plan replaces an earlier one; plans are not joined.
  settings.plan = std::move(plan);
  return {};
}

// --to and --utf8 say the same thing, and must not say two things.
std::string SetOutputEncoding(Settings& settings, TextEncoding encoding) {
  // Saying the same thing twice is accepted: "--utf8 --to utf8" passes, while "--utf8 --to cp1251"
  // fails in either order. This check can run as the words come in, because it compares the new
  // value only with the one already stored.
  if (settings.to && *settings.to != encoding) {
    return Message("the result cannot be written both as ", EncodingName(*settings.to), " and as ",
                   EncodingName(encoding));
  }
  settings.to = encoding;
  return {};
}

std::string ApplyTo(Settings& settings, std::span<const Argument> values) {
  std::string problem;
  const auto encoding = ParseEncoding("--to", values[0].text, problem);
  // The name is checked before the conflict, so a misspelled encoding is reported as such even
  // when an output encoding was already chosen.
  if (!encoding) return problem;
  return SetOutputEncoding(settings, *encoding);
}

std::string ApplyUtf8(Settings& settings, std::span<const Argument>) {
  return SetOutputEncoding(settings, TextEncoding::Utf8);
}

std::string ApplyOutputFile(Settings& settings, std::span<const Argument> values) {
  // Only stored here; the clash with --out-dir is left to CheckCombination, because the other
  // option may still follow.
  settings.outputFile = values[0].path;
  return {};
}

std::string ApplyOutputDirectory(Settings& settings, std::span<const Argument> values) {
  settings.outputDirectory = values[0].path;
  return {};
}

std::string ApplyJobs(Settings& settings, std::span<const Argument> values) {
  const auto jobs = ParseCount(values[0].text);
  // The limit is written out in this message, so it has to change together with kMostJobs.
  if (!jobs || *jobs < 1 || *jobs > kMostJobs)
    return Message("--jobs needs a whole number from 1 to 256, not '", values[0].text, "'");
  settings.jobs = *jobs;
  return {};
}

std::string ApplyHelp(Settings& settings, std::span<const Argument>) {
  // Just a flag: ParseCommandLine sees it right after this call and stops reading. --version and
  // --list work the same way.
  settings.help = true;
  return {};
}

std::string ApplyVersion(Settings& settings, std::span<const Argument>) {
  settings.version = true;
  return {};
}

std::string ApplyList(Settings& settings, std::span<const Argument>) {
  settings.list = true;
  return {};
}

// The help shows the rows in this order. A new option needs just a row here and its apply
// function, for parsing and help both read this array. Each newline inside a help text starts a
// new line that HelpText indents, so the texts carry no indent of their own beyond what sets off a
// nested list.
constexpr std::array kOptions = {
    OptionRow{"--table", "-t", Arity::One, "SPEC",
              "Fill the table; repeatable, applied in order on a table that starts as 'plain'.\n"
              "SPEC is one of:\n"
              "  plain                            every code to itself, code 0 to {0}\n"
              "  controls-to-spaces               codes 1-31 to a space\n"
              "  controls-to-spaces-keep-tab-crlf codes 1-31 but tab, LF, CR to a space\n"
              "  controls-removed-keep-tab-crlf   codes 1-31 but tab, LF, CR removed\n"
              "  phonetic                         Latin keys to phonetic Cyrillic capitals\n"
              "  phonetic-lower                   the same in small letters\n"
              "  pattern:TEXT                     entries 0 and 1 from the first character of TEXT,\n"
              "                                   entry k from its k-th character, up to 255\n"
              "  best                             what --guess answers: the shipped table, and the\n"
              "                                   reading of the input, that repair it, or none\n"
              "                                   when it reads right as it is (said on standard\n"
              "                                   error)\n"
              "  NAME                             a shipped table by its name (see --list),\n"
              "                                   when no file of that name is here\n"
              "  any other text                   a .charset file, loaded on top of the table\n"
              "                                   (write ./plain for a file named like a keyword)",
              ApplyTable},
    OptionRow{"--width", "-w", Arity::One, "N",
              "Cut the decoded text into lines of N bytes, each followed by CR LF (0: no wrapping,\n"
              "the default).",
              ApplyWidth},
    OptionRow{"--split", "", Arity::One, "N",
              "First cut the input into lines of N bytes, each followed by CR LF (N >= 1). The\n"
              "inserted CR LF are decoded like every other byte.",
              ApplySplit},
    OptionRow{"--capitalize", "", Arity::One, "RULE",
              "Instead of decoding, lower-case the text and capitalise it. RULE is after-period\n"
              "(the first letter and the one after each '.' or '!') or after-space (every word,\n"
              "with the spaces removed). Not combinable with --table or --width.",
              ApplyCapitalize},
    OptionRow{"--save-table", "", Arity::One, "FILE",
              "Also write the final table to FILE as a .charset file (the name is used as given).",
              ApplySaveTable},
    OptionRow{"--from", "", Arity::One, "ENCODING",
              "Read the input as cp1251 (Windows-1251, the bytes as they are, as the window reads\n"
              "a file) or utf8 (decoded into Windows-1251 first; a byte-order mark at its start is\n"
              "dropped, a character Windows-1251 has no code for becomes '?', and such characters\n"
              "are counted on standard error). Names are taken in any case and spelling: UTF-8,\n"
              "utf8, 65001, CP1251, windows-1251, 1251 (see --list). Default: cp1251, or the\n"
              "reading --table best chose.",
              ApplyFrom},
    OptionRow{"--plan", "", Arity::One, "STEPS",
              "Repair the input with these steps, in order, before the table: the repair --guess\n"
              "names (its line \"Plan: --plan ...\"), so that one guess serves many files. STEPS,\n"
              "joined by commas: utf8 reads the bytes as UTF-8 into characters; cp1251, cp1252,\n"
              "latin1, cp866, koi8r, koi8u, maccyrillic or iso8859-5 turns characters back into\n"
              "the bytes of that code page (text shown in it and saved as UTF-8); table:NAME\n"
              "passes the bytes through a table (as --table NAME loads it); words:NAME retypes only\n"
              "the words typed with the keyboard layout of table NAME (jcuken-typed-as-qwerty),\n"
              "leaving code, paths and English as they are. 'none' is no step.\n"
              "What is left as characters at the end is read into Windows-1251, as --from utf8\n"
              "reads it. Example: --plan utf8,cp866,utf8 repairs UTF-8 text that a CP866 console\n"
              "showed as box drawing, saved as UTF-8. It takes the place of --from; the result is\n"
              "written as UTF-8 when the plan starts with utf8.",
              ApplyPlan},
    OptionRow{"--to", "", Arity::One, "ENCODING",
              "Write the result as cp1251 or utf8. Default: the encoding the input was read in;\n"
              "a UTF-8 input that began with a byte-order mark gets one again. With utf8, TEXT of\n"
              "pattern:TEXT is taken as UTF-8 too (on Windows it always comes from the Unicode\n"
              "command line).",
              ApplyTo},
    OptionRow{"--utf8", "", Arity::None, "", "The same as --to utf8.", ApplyUtf8},
    OptionRow{"--output", "-o", Arity::One, "FILE",
              "Write the result to FILE (all inputs one after another) instead of standard output.",
              ApplyOutputFile},
    OptionRow{"--out-dir", "", Arity::One, "DIR",
              "Write one result per input file into DIR, under the input's own file name. DIR is\n"
              "made when it does not exist yet and the folder above it does.",
              ApplyOutputDirectory},
    OptionRow{"--jobs", "-j", Arity::One, "N",
              "Convert on up to N threads side by side (default: one per processor; a small input\n"
              "uses fewer). The output is the same for any N. With --split, work keeps to one.",
              ApplyJobs},
    OptionRow{"--guess", "", Arity::Optional, "[FILE]...",
              "Instead of converting, say whether each input reads right as it is or which repair\n"
              "it needs, and how sure that is; the line \"Plan:\" gives the --plan that makes that\n"
              "repair. Every reading of it (Windows-1251; while it is valid UTF-8 with non-ASCII\n"
              "text, read as UTF-8 and turned back into the bytes of each code page it may have\n"
              "been shown in, up to three UTF-8 readings deep) is tried as it is and through every\n"
              "table, and judged by how well its Cyrillic letters read as Russian and its Latin\n"
              "ones as English. A repair is named only when it reads clearly better than the text\n"
              "as it is. For one input the verdict is followed by the best three: name, gain in\n"
              "bits over the text as it is, how sure, and the start of the text so repaired (in\n"
              "the terminal's encoding, or as --to says). For several, one line each:\n"
              "'FILE: answer (how sure)'. Only a sample is judged: a large input on 16 pieces of\n"
              "4 KiB spread evenly over it, so any size takes the same short time.",
              ApplyGuess},
    OptionRow{"--check", "", Arity::None, "",
              "--guess with one line per input and an exit status that answers: 0 when every input\n"
              "reads right as it is (or is empty), 1 when any needs a repair, 2 on an error.",
              ApplyCheck},
    OptionRow{"--tsv", "", Arity::None, "",
              "With --guess or --check: one line per input, tab-separated, for scripts: the input\n"
              "('-' for standard input), 'reads-right', 'repair', 'empty' or 'error', the plan\n"
              "that makes the answer as --plan takes it ('none': no step), how sure ('unlikely',\n"
              "'unsure', 'likely', 'almost-certain') and the gain in bits. A tab, line end or\n"
              "backslash in a name is written \\t, \\n, \\r, \\\\.",
              ApplyTsv},
    OptionRow{"--learn", "", Arity::Two, "BROKEN CORRECT",
              "Instead of converting, learn a table from two single-byte texts of one length: BROKEN\n"
              "as it arrived and CORRECT as it should read, byte for byte, and write it with -o FILE.\n"
              "A byte always read the same way gets that reading; a byte read several ways is\n"
              "reported on standard error and gets its most frequent reading (the first seen of\n"
              "equals); bytes that do not occur keep their own code.",
              ApplyLearn},
    OptionRow{"--charsets", "", Arity::One, "DIR",
              "Take the shipped tables for --guess and --table best from DIR (every *.charset\n"
              "there) instead of the folder 'charsets' beside the program.",
              ApplyCharsets},
    OptionRow{"--list", "", Arity::None, "",
              "List, one a line and tab-separated, the presets, the shipped tables (with their names\n"
              "in English and Russian), the readings and the character sets with their other names,\n"
              "and exit.",
              ApplyList},
    OptionRow{"--help", "-h", Arity::None, "", "Show this help and exit.", ApplyHelp},
    OptionRow{"--version", "-V", Arity::None, "", "Show the version and exit.", ApplyVersion},
};

// Names must match in full: a shortened long option such as "--tab" is not found. The row belongs
// to the static table, so the pointer stays valid. The test for an empty short name keeps an empty
// `name` from matching the rows that have none.
const OptionRow* FindOption(std::string_view name) {
  for (const OptionRow& row : kOptions) {
    if (name == row.name || (!row.shortName.empty() && name == row.shortName)) return &row;
  }
  return nullptr;
}

// Optional counts as 0 so that a missing word is no error; ParseOption looks for that word
// separately, after the required ones.
std::size_t RequiredWords(Arity arity) {
  switch (arity) {
    case Arity::None:
    case Arity::Optional: return 0;
    case Arity::One: return 1;
    case Arity::Two: return 2;
  }
  return 0;
}

// A lone "-" is not an option, since it names standard input. "--" does pass this test, so
// ParseCommandLine has to deal with it before calling ParseOption.
bool LooksLikeOption(const std::string& text) { return text.size() > 1 && text.front() == '-'; }

// The option at `index` with its values; advances `index` past them. Returns a reason on failure.
std::string ParseOption(const std::vector<Argument>& arguments, std::size_t& index,
                        Settings& settings) {
  const std::string& word = arguments[index].text;
  // Searching backwards from position 0 can match only at the start, so this is a plain prefix
  // test.
  const bool longForm = word.rfind("--", 0) == 0;
  // "--name=value", and as getopt takes them a short option's value in the same word ("-j4").
  std::size_t valueStart = longForm ? word.find('=') : std::string::npos;
  // In a short option everything after the second character is the value: "-j4" gives the name
  // "-j" and the value "4". Short flags therefore cannot be bundled; "-hV" is read as -h with the
  // value "V" and refused. For a long option npos still means that no '=' was found.
  if (!longForm && word.size() > 2) valueStart = 2;
  // With npos, substr keeps the whole word.
  const std::string name = word.substr(0, valueStart);
  const OptionRow* row = FindOption(name);
  if (row == nullptr) return Message("unknown option '", name, "' (see --help)");
  // From here `index` stands on the word after the option, where separate values are looked for,
  // and the option itself is at index - 1.
  ++index;

  std::vector<Argument> values;
  if (valueStart != std::string::npos) {
    // An empty value counts too: "--utf8=" is refused, because the '=' was found.
    if (row->arity == Arity::None) return Message(name, " takes no value");
    // The name is ASCII, so it is as long in the native form, '=' included.
    const auto& native = arguments[index - 1].path.native();
    // For "--width=72" the '=' is at 7, so the value starts at 8; for "-j4" there is no '=' to
    // skip and it starts at 2. The same offset cuts both forms of the word, which keeps text and
    // path in step.
    const std::size_t skip = longForm ? valueStart + 1 : valueStart;
    values.push_back({word.substr(skip), std::filesystem::path(native.substr(skip))});
  }
  // A value from the same word is already in `values` and counts towards the total, so "--learn=a
  // b" takes only "b" from the next word.
  const std::size_t required = RequiredWords(row->arity);
  // Required words are taken whatever they look like, so "-o -" works, and in "--width -5" the
  // "-5" reaches ApplyWidth, which refuses it with a message of its own.
  while (values.size() < required) {
    if (index >= arguments.size()) return Message(name, " needs ", row->valueNames);
    values.push_back(arguments[index++]);
  }
  // Only a word that does not look like an option is taken, so "--guess --tsv" leaves --tsv to be
  // parsed next. "--guess a.txt b.txt" hands over a.txt alone; b.txt becomes an ordinary input on
  // the next round of ParseCommandLine. "--guess -" takes the "-".
  if (row->arity == Arity::Optional && values.empty() && index < arguments.size() &&
      !LooksLikeOption(arguments[index].text)) {
    values.push_back(arguments[index++]);
  }
  // The row's function has the last word: its reason, or the empty string for success, is passed
  // on unchanged.
  return row->apply(settings, values);
}

// Needs the finished settings, inputs included. The first problem found is the one reported, so
// the order of the tests decides which message is shown when several apply.
std::string CheckCombination(const Settings& settings) {
  // Both options say how the input bytes are read, and a plan takes the place of --from.
  if (settings.plan && settings.from) return "--plan reads the input itself: leave out --from";
  if (std::string problem = CheckAnalysisCombination(settings); !problem.empty()) return problem;
  // Capitalising runs instead of decoding, so table and width settings given with it would have
  // nothing to act on.
  if (settings.capitalize != CapitalizeRule::None && (!settings.tableSteps.empty() || settings.width))
    return "--capitalize cannot be combined with --table or --width";
  if (settings.outputFile && settings.outputDirectory)
    return "--output and --out-dir cannot be combined";
  if (settings.outputDirectory) {
    // Each result takes its input's file name. Without inputs the text comes from standard input,
    // which has no name to give, and the loop below refuses "-" among named files for the same
    // reason.
    if (settings.inputs.empty()) return "--out-dir needs input files named on the command line";
    for (const auto& input : settings.inputs) {
      if (input == "-") return "--out-dir cannot name a result for standard input ('-')";
    }
  }
  return {};
}

}  // namespace

// Returns nothing exactly when `error.message` holds a reason; on success the message is left
// empty. Since the first bad option ends the parse, later ones are not reported.
std::optional<Settings> ParseCommandLine(const std::vector<Argument>& arguments, UsageError& error) {
  Settings settings;
  bool optionsEnded = false;
  // The header has no increment because the step varies: one word for an input or "--", and as
  // many as the option used inside ParseOption.
  for (std::size_t index = 0; index < arguments.size();) {
    const Argument& argument = arguments[index];
    // After "--" every word is an input, even one such as "-x" or a second "--". Inputs and
    // options may otherwise be mixed freely, and the inputs keep their order.
    if (optionsEnded || !LooksLikeOption(argument.text)) {
      settings.inputs.push_back(argument.path);
      ++index;
      continue;
    }
    if (argument.text == "--") {
      optionsEnded = true;
      ++index;
      continue;
    }
    error.message = ParseOption(arguments, index, settings);
    if (!error.message.empty()) return std::nullopt;
    // Returning at once skips both the words that follow and the combination checks: "--help
    // --bogus" shows the help, while "--bogus --help" fails on the first word. Options given
    // earlier are already in the settings returned, but `utf8` has not been worked out, so these
    // three requests must not rely on it.
    if (settings.help || settings.version || settings.list) return settings;
  }
  // This waits for the end of the loop because --to, --from and --plan may come in any order. An
  // explicit --to or --utf8 wins; otherwise the output follows the way the input is read, so
  // "--plan utf8,cp866,utf8" alone gives UTF-8, and adding "--to cp1251" turns that off.
  settings.utf8 = settings.to ? *settings.to == TextEncoding::Utf8 : ReadsUtf8First(RepairPlanOf(settings));
  error.message = CheckCombination(settings);
  if (!error.message.empty()) return std::nullopt;
  return settings;
}

// Three pieces in a row: fixed introduction, one block per row of kOptions, fixed notes and
// examples. Only the middle follows the table by itself; the rules and exit codes in the fixed
// text have to be kept in step by hand.
std::string HelpText() {
  std::string text =
      "Usage: tarvisk-cli [OPTION]... [FILE]...\n"
      "Replace every byte of each FILE (or of standard input, also named '-'), byte 0 included,\n"
      "by its entry in a table of 256 replacement strings, one per byte code, as the Tarvisk\n"
      "window decodes, and write the result. Text is Windows-1251 bytes in and out, unless\n"
      "--from or --to says otherwise. '--' ends the options: every word after it names an\n"
      "input. A short option takes its value in the next word or in the same one (-j4,\n"
      "-oFILE), a long one also as --name=value.\n"
      "\n"
      "Options:\n";
  for (const OptionRow& row : kOptions) {
    text += "  ";
    // A row without a short name gets no placeholder, so its long name starts right after the two
    // spaces.
    if (!row.shortName.empty()) text.append(row.shortName).append(", ");
    text += row.name;
    if (!row.valueNames.empty()) text.append(" ").append(row.valueNames);
    text += '\n';
    std::string_view help = row.help;
    // Cuts the help at each newline and indents each piece by six spaces. For the last piece `end`
    // is npos: substr then takes all that is left and the view is emptied, which ends the loop. A
    // newline at the very end of a help text would add no blank line.
    while (!help.empty()) {
      const std::size_t end = help.find('\n');
      text.append("      ").append(help.substr(0, end)).append("\n");
      help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
    }
  }
  text +=
      "\n"
      "Each input is one text: --split and --width start counting afresh for every file. The\n"
      "order of work is --from (or --plan), --split, then decoding (or --capitalize), then\n"
      "wrapping, then --to.\n"
      "Output FILE '-' is standard output. A result written to a file goes to a temporary name\n"
      "beside it first and replaces the old file only when complete, keeping its permission\n"
      "bits and owner; a symbolic link is followed and its target replaced; a file with\n"
      "several names (hard links) is written over in place once the result is complete; a\n"
      "device, FIFO or terminal is written straight into; a read-only file is refused. An\n"
      "input file is never overwritten, nor is a --table file by -o or --out-dir\n"
      "(--save-table may replace it). An input that cannot be read is reported and the others\n"
      "are still converted. --out-dir makes its folder when the folder above it exists.\n"
      "\n"
      "Exit status: 0 on success, 1 when an input, charset file or output cannot be read or\n"
      "written (the other inputs are still converted), 2 for a bad command line (and for\n"
      "--learn texts of different lengths), 3 when --learn wrote its table but found bytes with\n"
      "several readings. --check answers 0, 1 or 2 as it says.\n"
      "\n"
      "Examples:\n"
      "  tarvisk-cli --table jcuken-typed-as-qwerty typed.txt -o fixed.txt\n"
      "  tarvisk-cli --table koi8r-shown-as-cp1251 --width 72 --utf8 letter.txt\n"
      "  tarvisk-cli --table plain --table pattern:abc --save-table abc.charset < in.txt\n"
      "  tarvisk-cli --capitalize after-period --out-dir fixed *.txt\n"
      "  tarvisk-cli --guess mail.txt\n"
      "  tarvisk-cli --check --tsv *.txt\n"
      "  tarvisk-cli --table best mail.txt -o fixed.txt\n"
      "  tarvisk-cli --from utf8 --table koi8r-shown-as-cp1251 page.html -o fixed.html\n"
      "  tarvisk-cli --plan utf8,cp866,utf8 console.log -o fixed.log\n"
      "  tarvisk-cli --learn broken.txt correct.txt -o learned.charset\n";
  return text;
}

}  // namespace tarvisk::cli
