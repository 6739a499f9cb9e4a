// SPDX-License-Identifier: GPL-3.0-or-later
// zephil export-pdf: the printed channel list of a data file as PDF.
#include <QDateTime>
#include <QGuiApplication>
#include <cstdlib>

#include "datafile/Workspace.h"
#include "programs/zephil/Command.h"
#include "qt/ChannelListDocument.h"
#include "text/FileIo.h"
#include "text/Language.h"
#include "text/Startup.h"

namespace zephil::cli {

namespace {

// The options of this command, named once for its table and its run.
const OptionDef kOutputOption{"--output", 'o', "FILE.pdf", "the PDF file to write"};
const OptionDef kLangOption{"--lang", 0, "LANG", "en or zh"};
const OptionDef kPaperOption{"--paper", 0, "PAPER", "a4 or letter"};

// Run checks the options and the output first, then requires the GUI application. It then loads
// the data, selects the texts, confirms their language file can be read, and renders and writes
// the PDF.
int Run(const Args& args, CliContext& ctx) {
    const std::string& input = args.files[0];
    const std::string output = args.Get(kOutputOption);
    StartupOptions language;
    if (args.Has(kLangOption)) {
        // An empty result marks an unknown language name.
        language.langIndex = LangIndexFromOption(args.Get(kLangOption));
        if (!language.langIndex) return Usage(ctx, "--lang takes en or zh", "export-pdf");
    }
    // The paper of the environment is the default, and a valid --paper replaces it.
    ListPaper paper = PaperOfEnvironment();
    if (args.Has(kPaperOption)) {
        const auto named = PaperFromName(args.Get(kPaperOption));
        if (!named) return Usage(ctx, "--paper takes a4 or letter", "export-pdf");
        paper = *named;
    }
    if (const int code =
            CheckOutputs(ctx, {{kOutputOption.name, output}}, {{"", input}}, args.Has(kForceOption));
        code != kExitOk)
        return code;
    // Fonts need a QGuiApplication, which main() makes for this command.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return Fail(ctx, kExitFile, "export-pdf cannot draw without a graphical application object");
    std::string error;
    const auto bytes = ReadDataFile(input, error);
    if (!bytes) return Fail(ctx, kExitFile, error);
    Workspace ws(ctx.appFolder);
    if (!ws.LoadDataFileBytes(*bytes)) return Fail(ctx, kExitFile, Shown(input) + " cannot be opened");

    // An explicit --lang goes into ChooseLangIndex together with LC_ALL, LC_MESSAGES and LANG, in
    // that order; getenv gives null for an unset variable.
    const LanguageTexts texts(
        ctx.appFolder,
        ChooseLangIndex(language, std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")));
    // The language file is read only to confirm that it can be read; its contents are discarded
    // here.
    if (!ReadWholeFile(texts.LanguageFile()))
        return Fail(ctx, kExitFile, "the language file " + texts.LanguageFile() + " cannot be read");
    // The heading receives the input path as given and the current local time.
    const QByteArray pdf = ChannelListPdf(ws.data, {input, QDateTime::currentDateTime()}, texts, paper);
    // An empty byte array is the rendering failure signal.
    if (pdf.isEmpty()) return Fail(ctx, kExitFile, "the PDF of " + Shown(input) + " cannot be made");
    // The PDF bytes are written in a single output; a write failure gives kExitFile.
    return WriteOutputs(ctx, {{output, pdf.toStdString()}}) ? kExitOk : kExitFile;
}

}  // namespace

const CommandDef& ExportPdfCommand() {
    static const CommandDef command{
        "export-pdf",
        "write the channel list of a data file as PDF",
        "FILE.dat",
        "Writes the channel list as the application prints it: every channel with the columns of\n"
        "the channel grid, the offset and the tone mode, under a heading with the file name, the\n"
        "band set and the date, in landscape, as many rows on a page as it holds. The paper is\n"
        "--paper, else that of the locale (Letter in the US and other countries that use it, A4\n"
        "elsewhere). The texts are those of the language chosen with --lang, else of the locale\n"
        "(Chinese for zh_CN); the fonts are embedded. Needs no display.\n",
        {kOutputOption, kLangOption, kPaperOption, kForceOption},
        {&kOutputOption},
        1,
        1,
        "zephil export-pdf radio.dat --output channels.pdf --lang zh",
        Run};
    return command;
}

}  // namespace zephil::cli
