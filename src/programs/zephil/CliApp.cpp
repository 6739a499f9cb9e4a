#include "programs/zephil/CliApp.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "datafile/DataFile.h"
#include "datafile/Workspace.h"
#include "dealer/EmbeddedInfo.h"
#include "exchange/ChannelCsv.h"
#include "exchange/DataDiff.h"
#include "exchange/DataFileRecords.h"
#include "exchange/DataJson.h"
#include "exchange/DataListing.h"
#include "exchange/Json.h"
#include "image/Identity.h"
#include "programs/zephil/ConsoleLink.h"
#include "qt/ExchangeDriver.h"
#include "qt/PortList.h"
#include "text/FileIo.h"
#include "text/Startup.h"

namespace zephil::cli {

namespace {

// ---- command line -------------------------------------------------------------

struct OptionSpec {
    const char* name;  // "--port"
    bool takesValue;
};

struct Command;
using Handler = std::function<int(const Command&, const std::map<std::string, std::string>&,
                                  const std::vector<std::string>&, CliContext&)>;

struct Command {
    const char* name;
    const char* summary;
    const char* help;
    std::vector<OptionSpec> options;
    std::size_t minPositional;
    std::size_t maxPositional;
    std::vector<const char*> required;  // options that must be given
    Handler run;
};

struct ParsedArgs {
    std::map<std::string, std::string> options;
    std::vector<std::string> positional;
    bool help = false;
    std::string error;
};

ParsedArgs ParseArgs(const std::vector<std::string>& args, const Command& command) {
    ParsedArgs p;
    bool onlyPositional = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (onlyPositional || a.size() < 2 || a[0] != '-') {
            p.positional.push_back(a);
            continue;
        }
        if (a == "--") {
            onlyPositional = true;
            continue;
        }
        if (a == "--help" || a == "-h") {
            p.help = true;
            continue;
        }
        std::string name = a;
        std::optional<std::string> value;
        if (const auto eq = a.find('='); eq != std::string::npos && a.rfind("--", 0) == 0) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
        }
        const OptionSpec* known = nullptr;
        for (const OptionSpec& s : command.options)
            if (name == s.name) known = &s;
        if (!known) {
            p.error = "unknown option " + name + " for '" + command.name + "'";
            return p;
        }
        if (known->takesValue && !value) {
            if (i + 1 >= args.size()) {
                p.error = name + " needs a value";
                return p;
            }
            value = args[++i];
        }
        if (!known->takesValue && value) {
            p.error = name + " takes no value";
            return p;
        }
        if (p.options.contains(name)) {
            p.error = name + " given twice";
            return p;
        }
        p.options[name] = value.value_or("");
    }
    if (p.help) return p;
    for (const char* r : command.required)
        if (!p.options.contains(r)) {
            p.error = std::string("'") + command.name + "' needs " + r;
            return p;
        }
    if (p.positional.size() < command.minPositional) {
        p.error = std::string("'") + command.name + "' needs " +
                  (command.minPositional == 1 ? "a file" : std::to_string(command.minPositional) + " files");
        return p;
    }
    if (p.positional.size() > command.maxPositional) {
        p.error = "unexpected argument \"" + p.positional[command.maxPositional] + "\"";
        return p;
    }
    return p;
}

std::string Opt(const std::map<std::string, std::string>& o, const char* name) {
    const auto it = o.find(name);
    return it == o.end() ? std::string() : it->second;
}

bool Has(const std::map<std::string, std::string>& o, const char* name) { return o.contains(name); }

// ---- files ------------------------------------------------------------------------

std::string SystemReason() { return errno ? std::strerror(errno) : "unknown reason"; }

// A data file as the program opens it: 46363 bytes, a band set, a channel
// count and channel numbers that make sense.
std::optional<Bytes> ReadDataFileChecked(const std::string& path, std::string& error) {
    errno = 0;
    const auto content = ReadWholeFile(path);
    if (!content) {
        error = "cannot read " + path + ": " + SystemReason();
        return std::nullopt;
    }
    if (content->size() != kDataFileSize) {
        error = path + " is not a data file: " + std::to_string(kDataFileSize) + " bytes expected, it has " +
                std::to_string(content->size());
        return std::nullopt;
    }
    Bytes bytes(content->begin(), content->end());
    if (CheckDataFileBuffer(bytes) != DataFileCheck::Ok) {
        error = path + " is damaged: " + DataFileProblem(DecodeDataFile(bytes));
        return std::nullopt;
    }
    return bytes;
}

bool WriteOutput(const std::string& path, std::string_view data, std::string& error) {
    errno = 0;
    if (WriteFileAtomic(path, data)) return true;
    error = "cannot write " + path + ": " + SystemReason();
    return false;
}

std::string AsText(const Bytes& b) { return std::string(b.begin(), b.end()); }

// A folder that can take a new file (checked before talking to the radio).
bool OutputFolderWritable(const std::string& path, std::string& error) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = ".";
    if (::access(folder.c_str(), W_OK | X_OK) == 0) return true;
    error = "cannot write " + path + ": " + SystemReason();
    return false;
}

// ---- the commands -------------------------------------------------------------------

std::string MySetupFile(const CliContext& ctx) { return ctx.appFolder + kMySetupFile; }

int Usage(CliContext& ctx, const std::string& error, const char* command) {
    ctx.err << "zephil: " << error << "\n";
    ctx.err << "Try 'zephil " << (command ? std::string(command) + " " : std::string()) << "--help'.\n";
    return kExitUsage;
}

int Fail(CliContext& ctx, int code, const std::string& text) {
    ctx.err << "zephil: " << text << "\n";
    return code;
}

int CmdPorts(const Command&, const std::map<std::string, std::string>&, const std::vector<std::string>&,
             CliContext& ctx) {
    std::vector<ComPortEntry> list;
    FillComPortList(list, QString::fromStdString(MySetupFile(ctx)));
    if (list.empty()) {
        ctx.err << "zephil: no serial ports found\n";
        return kExitOk;
    }
    for (const ComPortEntry& e : list) ctx.out << e.label().toStdString() << "\n";
    return kExitOk;
}

// Everything a command that talks to the radio needs, in construction order.
class RadioSession {
public:
    RadioSession(CliContext& ctx, const std::map<std::string, std::string>& o, std::string dataName)
        : err_(ctx.err, ctx.errIsTerminal),
          texts_(ctx.appFolder),
          prompter_(err_, Has(o, "--quiet")),
          io_{prompter_, texts_},
          progress_(err_, Has(o, "--quiet")),
          password_(err_, Has(o, "--password")),
          ws_(ctx.appFolder),
          host_(ws_, io_, err_, std::move(dataName)),
          driver_(image_, io_, progress_, password_, host_) {
        driver_.Exchange().ProgramPassword = Opt(o, "--password");
    }

    // Port and trace; false (with the exit code set) when either fails.
    bool Prepare(CliContext& ctx, const std::map<std::string, std::string>& o, int& code) {
        const PortChoice port = ResolvePort(Opt(o, "--port"), QString::fromStdString(MySetupFile(ctx)));
        if (!port.error.empty()) {
            err_.Line(port.error);
            code = kExitRadio;
            return false;
        }
        driver_.SetDevice(port.devicePath, port.comNumber);
        const std::string trace = Has(o, "--trace") ? Opt(o, "--trace") : ctx.tracePath;
        if (!trace.empty() && !driver_.OpenTrace(trace)) {
            err_.Line("cannot write the trace file " + trace);
            code = kExitFile;
            return false;
        }
        return true;
    }

    LinkResult Run(LinkOperation op) { return RunRadioCommand(driver_, op, err_); }

    ErrorStream& Err() { return err_; }
    Workspace& Ws() { return ws_; }
    CommImage& Image() { return image_; }
    CliLinkHost& Host() { return host_; }

private:
    ErrorStream err_;
    CliTexts texts_;
    ConsolePrompter prompter_;
    UserIo io_;
    ConsoleProgress progress_;
    OptionPassword password_;
    CommImage image_;
    Workspace ws_;
    CliLinkHost host_;
    ExchangeDriver driver_;
};

int CmdRead(const Command&, const std::map<std::string, std::string>& o, const std::vector<std::string>&,
            CliContext& ctx) {
    const std::string output = Opt(o, "--output");
    const std::string image = Opt(o, "--image");
    std::string error;
    for (const std::string& path : {output, image}) {
        if (path.empty()) continue;
        if (std::filesystem::exists(path) && !Has(o, "--force"))
            return Fail(ctx, kExitFile, path + " exists; give --force to overwrite it");
        if (!OutputFolderWritable(path, error)) return Fail(ctx, kExitFile, error);
    }
    if (!image.empty() && image == output) return Usage(ctx, "--image and --output name the same file", "read");

    RadioSession s(ctx, o, output);
    int code = kExitOk;
    if (!s.Prepare(ctx, o, code)) return code;
    if (s.Run(LinkOperation::Read) != LinkResult::Succeeded) return kExitRadio;

    s.Ws().TakeSnapshot();
    if (!WriteOutput(output, AsText(s.Ws().FileBuffer()), error)) return Fail(ctx, kExitFile, error);
    if (!image.empty()) {
        const auto& data = s.Image().CommData;
        if (!WriteOutput(image, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), error))
            return Fail(ctx, kExitFile, error);
    }
    if (!Has(o, "--quiet"))
        s.Err().Line("saved " + output + ": " + std::to_string(s.Ws().data.channels.UFreDataCount) +
                     " channels, band set " + std::to_string(s.Ws().data.identity.BandIndex));
    return kExitOk;
}

int CmdWrite(const Command&, const std::map<std::string, std::string>& o, const std::vector<std::string>& files,
             CliContext& ctx) {
    std::string error;
    const auto bytes = ReadDataFileChecked(files[0], error);
    if (!bytes) return Fail(ctx, kExitFile, error);
    RadioSession s(ctx, o, files[0]);
    if (!s.Ws().LoadDataFileBytes(*bytes)) return Fail(ctx, kExitFile, files[0] + " cannot be opened");
    int code = kExitOk;
    if (!s.Prepare(ctx, o, code)) return code;
    const LinkResult result = s.Run(LinkOperation::Write);
    if (s.Host().EncodeFailed()) return Fail(ctx, kExitFile, "the data of " + files[0] + " cannot be encoded for the radio");
    if (result != LinkResult::Succeeded) return kExitRadio;
    return kExitOk;
}

JsonValue EmbeddedJson(const EmbeddedInfo& i, const RadioIdentityReply& radio) {
    JsonValue v = JsonValue::Object();
    const auto s = [&](const char* key, const std::string& value) { v.set(key, JsonValue::String(value)); };
    s("ModelName", radio.ModelName);
    s("ModelVersion", radio.ModelVersion);
    v.set("RadioBandIndex", JsonValue::Integer(radio.RadioBandIndex));
    s("RadioType", i.RadioType);
    v.set("BandByte", JsonValue::Integer(i.BandByte));
    v.set("BandIndex", JsonValue::Integer(i.BandIndex));
    s("BandLabel", i.BandLabel);
    s("BandDescription", i.BandDescription);
    s("AreaCode", i.AreaCode);
    s("UserCode", i.UserCode);
    s("SerialNumber", i.SerialNumber);
    s("ProductedDate", i.ProductedDate);
    s("ManufactureCode", i.ManufactureCode);
    s("MaintainedDate", i.MaintainedDate);
    s("MaintainedDescription", i.MaintainedDescription);
    s("RfFw", i.RfFw);
    s("LcdFw", i.LcdFw);
    s("DealerCode", i.DealerCode);
    s("StockDate", i.StockDate);
    s("SellDate", i.SellDate);
    s("Seller", i.Seller);
    return v;
}

std::string Flat(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\r') continue;
        out += c == '\n' ? ' ' : c;
    }
    return out;
}

int CmdInfo(const Command&, const std::map<std::string, std::string>& o, const std::vector<std::string>&,
            CliContext& ctx) {
    RadioSession s(ctx, o, {});
    int code = kExitOk;
    if (!s.Prepare(ctx, o, code)) return code;
    if (s.Run(LinkOperation::EmbeddedRead) != LinkResult::Succeeded) return kExitRadio;
    const EmbeddedInfo info = DecodeEmbeddedInfo(s.Image().EmbeddedData);
    const RadioIdentityReply& radio = s.Host().Radio();
    if (Has(o, "--json")) {
        ctx.out << WriteJson(EmbeddedJson(info, radio));
        return kExitOk;
    }
    const std::vector<std::pair<const char*, std::string>> rows = {
        {"Model", radio.ModelName + " " + radio.ModelVersion + ", band set " + std::to_string(radio.RadioBandIndex)},
        {"Radio Type", info.RadioType},
        {"Frequency", info.BandLabel + ": " + Flat(info.BandDescription)},
        {"Area Code", info.AreaCode},
        {"User Code", info.UserCode},
        {"Serial Number", info.SerialNumber},
        {"Producted Date", info.ProductedDate},
        {"Manufacture Code", info.ManufactureCode},
        {"Maintained Date", info.MaintainedDate},
        {"Maintained", Flat(info.MaintainedDescription)},
        {"RF FW", info.RfFw},
        {"LCD FW", info.LcdFw},
        {"Dealer Code", info.DealerCode},
        {"Stock Date", info.StockDate},
        {"Sell Date", info.SellDate},
        {"Seller", info.Seller},
    };
    for (const auto& [label, value] : rows) {
        std::string l = label;
        if (!value.empty()) l.resize(18, ' ');
        ctx.out << l << value << "\n";
    }
    return kExitOk;
}

int CmdNew(const Command&, const std::map<std::string, std::string>& o, const std::vector<std::string>&,
           CliContext& ctx) {
    int band = 0;
    if (Has(o, "--band")) {
        const std::string b = Opt(o, "--band");
        if (b != "0" && b != "1" && b != "2") return Usage(ctx, "--band takes 0, 1 or 2", "new");
        band = b[0] - '0';
    }
    Workspace ws(ctx.appFolder);
    if (band != ws.data.identity.BandIndex) {
        SelectBandSet(ws.data.identity, band);
        ws.NewData();
    }
    std::string error;
    if (!WriteOutput(Opt(o, "--output"), AsText(ws.FileBuffer()), error)) return Fail(ctx, kExitFile, error);
    return kExitOk;
}

int CmdShow(const Command&, const std::map<std::string, std::string>& o, const std::vector<std::string>& files,
            CliContext& ctx) {
    std::string error;
    const auto bytes = ReadDataFileChecked(files[0], error);
    if (!bytes) return Fail(ctx, kExitFile, error);
    const DataFileRecords records = DecodeDataFile(*bytes);
    if (Has(o, "--json"))
        ctx.out << DataFileToJsonText(records);
    else
        ctx.out << "Data file " << files[0] << "\n" << ShowDataFile(records);
    return kExitOk;
}

int CmdLoad(const Command&, const std::map<std::string, std::string>& o, const std::vector<std::string>& files,
            CliContext& ctx) {
    errno = 0;
    const auto text = ReadWholeFile(files[0]);
    if (!text) return Fail(ctx, kExitFile, "cannot read " + files[0] + ": " + SystemReason());
    const DataJsonLoad load = DataFileFromJsonText(*text);
    if (!load.records) return Fail(ctx, kExitFile, files[0] + ": " + load.error);
    std::string error;
    if (!WriteOutput(Opt(o, "--output"), AsText(EncodeDataFile(*load.records)), error))
        return Fail(ctx, kExitFile, error);
    return kExitOk;
}

int CmdExportCsv(const Command&, const std::map<std::string, std::string>& o,
                 const std::vector<std::string>& files, CliContext& ctx) {
    std::string error;
    const auto bytes = ReadDataFileChecked(files[0], error);
    if (!bytes) return Fail(ctx, kExitFile, error);
    const CsvExport csv = ExportChannelCsv(DecodeDataFile(*bytes));
    for (const std::string& w : csv.warnings) ctx.err << "zephil: " << w << "\n";
    if (!Has(o, "--output")) {
        ctx.out << csv.text;
        return kExitOk;
    }
    if (!WriteOutput(Opt(o, "--output"), csv.text, error)) return Fail(ctx, kExitFile, error);
    return kExitOk;
}

int CmdImportCsv(const Command&, const std::map<std::string, std::string>& o,
                 const std::vector<std::string>& files, CliContext& ctx) {
    const std::string into = Opt(o, "--into");
    const std::string output = Has(o, "--output") ? Opt(o, "--output") : into;
    std::string error;
    const auto bytes = ReadDataFileChecked(into, error);
    if (!bytes) return Fail(ctx, kExitFile, error);
    errno = 0;
    const auto csv = ReadWholeFile(files[0]);
    if (!csv) return Fail(ctx, kExitFile, "cannot read " + files[0] + ": " + SystemReason());
    const CsvImport im = ImportChannelCsv(*csv, DecodeDataFile(*bytes), Has(o, "--merge"));
    if (!im.records) return Fail(ctx, kExitFile, files[0] + " " + im.error + "; nothing was written");
    if (!WriteOutput(output, AsText(EncodeDataFile(*im.records)), error)) return Fail(ctx, kExitFile, error);
    if (!Has(o, "--quiet"))
        ctx.err << "zephil: " << im.channels << " channels from " << files[0] << " written to " << output << "\n";
    return kExitOk;
}

int CmdDiff(const Command&, const std::map<std::string, std::string>&, const std::vector<std::string>& files,
            CliContext& ctx) {
    std::string error;
    const auto a = ReadDataFileChecked(files[0], error);
    if (!a) return Fail(ctx, kExitFile, error);
    const auto b = ReadDataFileChecked(files[1], error);
    if (!b) return Fail(ctx, kExitFile, error);
    for (const std::string& line : DiffDataFiles(DecodeDataFile(*a), DecodeDataFile(*b))) ctx.out << line << "\n";
    return kExitOk;
}

// ---- table of commands ------------------------------------------------------------

const std::vector<OptionSpec> kRadioOptions = {
    {"--port", true}, {"--password", true}, {"--trace", true}, {"--quiet", false}};

std::vector<OptionSpec> With(std::vector<OptionSpec> base, std::initializer_list<OptionSpec> more) {
    base.insert(base.end(), more);
    return base;
}

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"ports", "list the serial ports with their COM numbers",
         "Usage: zephil ports\n"
         "Lists the serial ports as the port dialog numbers them: COM number, device, description.\n"
         "Example:\n  zephil ports\n",
         {}, 0, 0, {}, CmdPorts},
        {"read", "read the radio into a data file",
         "Usage: zephil read --port PORT --output FILE.dat [--image FILE.bin] [--password TEXT] [--force]\n"
         "Reads the radio like the read command of the application and saves the data file.\n"
         "  --port PORT        COM3, 3 or a device path such as /dev/ttyUSB0\n"
         "  --output FILE.dat  the data file to write (an existing file only with --force)\n"
         "  --image FILE.bin   also save the raw 12960-byte memory image\n"
         "  --password TEXT    the radio's programming password\n"
         "  --force            overwrite existing output files\n"
         "  --trace FILE       write the serial trace to FILE\n"
         "  --quiet            no progress and no success messages\n"
         "Example:\n  zephil read --port COM3 --output radio.dat\n",
         With(kRadioOptions, {{"--output", true}, {"--image", true}, {"--force", false}}), 0, 0,
         {"--port", "--output"}, CmdRead},
        {"write", "write a data file to the radio",
         "Usage: zephil write --port PORT FILE.dat [--password TEXT]\n"
         "Writes the data file to the radio like the write command of the application; the band set\n"
         "of the radio must be the band set of the file.\n"
         "  --port PORT      COM3, 3 or a device path\n"
         "  --password TEXT  the radio's programming password\n"
         "  --trace FILE     write the serial trace to FILE\n"
         "  --quiet          no progress and no success messages\n"
         "Example:\n  zephil write --port COM3 radio.dat\n",
         kRadioOptions, 1, 1, {"--port"}, CmdWrite},
        {"info", "read the radio's identity and dealer information",
         "Usage: zephil info --port PORT [--json]\n"
         "Reads and prints the embedded identity and dealer information of the radio.\n"
         "  --port PORT   COM3, 3 or a device path\n"
         "  --json        print a JSON object\n"
         "  --trace FILE  write the serial trace to FILE\n"
         "Example:\n  zephil info --port /dev/ttyUSB0 --json\n",
         With({{"--port", true}, {"--trace", true}, {"--quiet", false}}, {{"--json", false}}), 0, 0, {"--port"},
         CmdInfo},
        {"new", "write new default data",
         "Usage: zephil new [--band 0|1|2] --output FILE.dat\n"
         "Writes the default data of the application's New command for the band set (default 0).\n"
         "Example:\n  zephil new --band 1 --output vhf.dat\n",
         {{"--band", true}, {"--output", true}}, 0, 0, {"--output"}, CmdNew},
        {"show", "show everything in a data file",
         "Usage: zephil show FILE.dat [--json]\n"
         "Prints the data file readably, or with --json as a JSON document of every record and\n"
         "field ('zephil load' turns it back into the same file).\n"
         "Example:\n  zephil show radio.dat --json > radio.json\n",
         {{"--json", false}}, 1, 1, {}, CmdShow},
        {"load", "make a data file from a JSON document",
         "Usage: zephil load FILE.json --output FILE.dat\n"
         "Builds the data file from a document of 'zephil show --json'.\n"
         "Example:\n  zephil load radio.json --output radio.dat\n",
         {{"--output", true}}, 1, 1, {"--output"}, CmdLoad},
        {"export-csv", "export the channel list as CSV",
         "Usage: zephil export-csv FILE.dat [--output FILE.csv]\n"
         "Writes the memory channels 1..200 as CSV (to standard output without --output).\n"
         "Example:\n  zephil export-csv radio.dat --output channels.csv\n",
         {{"--output", true}}, 1, 1, {}, CmdExportCsv},
        {"import-csv", "import a CSV channel list into a data file",
         "Usage: zephil import-csv FILE.csv --into FILE.dat [--output OUT.dat] [--merge]\n"
         "Replaces the memory channels of FILE.dat by those of the CSV file and writes the result\n"
         "to OUT.dat (FILE.dat itself without --output). With --merge the channels the CSV file does\n"
         "not list are kept. A bad line refuses the whole file and nothing is written.\n"
         "Example:\n  zephil import-csv channels.csv --into radio.dat --output new.dat\n",
         {{"--into", true}, {"--output", true}, {"--merge", false}, {"--quiet", false}}, 1, 1, {"--into"},
         CmdImportCsv},
        {"diff", "list the fields in which two data files differ",
         "Usage: zephil diff A.dat B.dat\n"
         "Prints one line per field that differs, record by record.\n"
         "Example:\n  zephil diff old.dat new.dat\n",
         {}, 2, 2, {}, CmdDiff},
    };
    return commands;
}

std::string MainHelp() {
    std::string s =
        "Usage: zephil COMMAND [OPTIONS]\n"
        "Programs radios of the ZEPHIL family and converts their data files.\n\nCommands:\n";
    for (const Command& c : Commands()) {
        std::string name = c.name;
        name.resize(12, ' ');
        s += "  " + name + c.summary + "\n";
    }
    s += "\n'zephil COMMAND --help' describes a command. 'zephil --version' prints the version.\n"
         "Exit codes: 0 success, 1 radio or port failure, 2 usage error, 3 file error.\n";
    return s;
}

}  // namespace

int RunZephil(const std::vector<std::string>& args, CliContext& ctx) {
    if (args.empty()) {
        ctx.err << MainHelp();
        return kExitUsage;
    }
    const std::string& first = args[0];
    if (first == "--help" || first == "-h" || first == "help") {
        ctx.out << MainHelp();
        return kExitOk;
    }
    if (first == "--version") {
        ctx.out << "zephil " << kVersion << "\n";
        return kExitOk;
    }
    for (const Command& c : Commands()) {
        if (first != c.name) continue;
        const ParsedArgs p = ParseArgs(std::vector<std::string>(args.begin() + 1, args.end()), c);
        if (p.help) {
            ctx.out << c.help;
            return kExitOk;
        }
        if (!p.error.empty()) return Usage(ctx, p.error, c.name);
        return c.run(c, p.options, p.positional, ctx);
    }
    return Usage(ctx, "unknown command '" + first + "'", nullptr);
}

}  // namespace zephil::cli
