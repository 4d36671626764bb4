#include "TCommandLine.h"

#include "TCliError.h"

namespace {

[[noreturn]] void Fail(const QString& message) {
    throw TCliError(message + QStringLiteral("\n詳しくは orvane-make --help を見てください。"),
                    TCliError::Failure);
}

// The value after an option, which must be there.
QString ValueOf(const QStringList& args, qsizetype& i) {
    if (i + 1 >= args.size())
        Fail(QStringLiteral("%1 の値がありません。").arg(args[i]));
    return args[++i];
}

bool YesNo(const QString& option, const QString& value) {
    if (value == u"yes")
        return true;
    if (value == u"no")
        return false;
    Fail(QStringLiteral("%1 には yes か no を指定してください。").arg(option));
}

void Require(const QString& value, const char* option) {
    if (value.isEmpty())
        Fail(QStringLiteral("%1 を指定してください。").arg(QLatin1String(option)));
}

}  // namespace

TCommandLine TCommandLine::Parse(const QStringList& args) {
    TCommandLine line;
    if (args.size() < 2 || args[1] == u"--help" || args[1] == u"-h" || args[1] == u"help") {
        line.Command = QStringLiteral("help");
        return line;
    }
    line.Command = args[1];
    const bool batch = args[1] == u"batch";
    const bool publish = args[1] == u"publish";
    const bool projectOnly = args[1] == u"info" || args[1] == u"check";
    if (!projectOnly && line.Command != u"page" && !publish && !batch) {
        Fail(QStringLiteral("コマンド %1 はありません。").arg(line.Command));
    }
    QString uploadOption;  // the last option that only uploading uses
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"--help" || a == u"-h") {
            line.Command = QStringLiteral("help");
            return line;
        } else if (a == u"--template") {
            line.Template = ValueOf(args, i);
        } else if (a == u"--values") {
            line.Values = ValueOf(args, i);
        } else if (a == u"--out" && (line.Command == u"page" || batch)) {
            line.OutDir = ValueOf(args, i);
        } else if (a == u"--page") {
            const QString value = ValueOf(args, i);
            (batch ? line.PagePattern : publish ? line.RemotePage : line.PageFile) = value;
        } else if (a == u"--table" && batch) {
            line.Table = ValueOf(args, i);
        } else if (a == u"--publish" && batch) {
            line.Publish = true;
        } else if (a == u"--overwrite" && (publish || batch)) {
            line.Overwrite = YesNo(a, ValueOf(args, i));
            uploadOption = a;
        } else if (a == u"--keep-going" && (publish || batch)) {
            line.KeepGoing = true;
        } else if (a == u"--ca-file" && (publish || batch)) {
            line.CaFile = ValueOf(args, i);
            uploadOption = a;
        } else if (a == u"--password-file" && (publish || batch)) {
            line.PasswordFile = ValueOf(args, i);
            uploadOption = a;
        } else if (a.startsWith(u"-") || !line.Project.isEmpty()) {
            Fail(QStringLiteral("引数 %1 は使えません。").arg(a));
        } else {
            line.Project = a;
        }
    }
    Require(line.Project, "PROJECT.PT");
    if (projectOnly)
        return line;
    Require(line.Template, "--template");
    if (batch) {
        Require(line.Table, "--table");
        Require(line.OutDir, "--out");
        if (!line.Publish && !uploadOption.isEmpty())
            Fail(QStringLiteral("%1 は --publish と一緒に指定してください。").arg(uploadOption));
        if (line.PagePattern.isEmpty())
            Fail(QStringLiteral("--page に空の形は使えません。"));
        return line;
    }
    Require(line.Values, "--values");
    if (line.Command == u"page")
        Require(line.OutDir, "--out");
    if (line.Command == u"publish")
        Require(line.RemotePage, "--page");
    if (line.PageFile.isEmpty())
        Fail(QStringLiteral("--page に空の名前は使えません。"));
    return line;
}

QString TCommandLine::Help() {
    return QStringLiteral(
        "orvane-make: ページテンプレート設定ファイル(.PT)からページを作り、公開します。\n"
        "\n"
        "使い方:\n"
        "  orvane-make info PROJECT.PT\n"
        "      読み込んだプロジェクトを JSON で表示します(入力項目、テンプレート、FTP 設定。\n"
        "      パスワードは設定の有無だけ)。\n"
        "  orvane-make check PROJECT.PT\n"
        "      テンプレートのタグと入力項目を突き合わせ、見つかったこと(ない項目を指すタグ、\n"
        "      どのテンプレートでも使われない項目、ページで消えるタグや使われないパラメータ)を\n"
        "      1 件 1 行で「テンプレート名:行: 内容」(項目のことは「PROJECT.PT: 内容」)と\n"
        "      表示します。見つかったときの終了コードは 2、なければ何も表示せず 0 です。\n"
        "  orvane-make page PROJECT.PT --template NAME --values VALUES.json --out DIR\n"
        "                   [--page FILE]\n"
        "      ページを DIR に FILE(既定 index.html)としてテンプレートの文字コードで、\n"
        "      画像をその横に書き、書いたパスを表示します。\n"
        "  orvane-make publish PROJECT.PT --template NAME --values VALUES.json --page NAME\n"
        "                   [--overwrite yes|no] [--keep-going]\n"
        "                   [--ca-file PEM] [--password-file FILE]\n"
        "      ページを作り、プロジェクトの FTP 設定でページを DirHtml に NAME として、\n"
        "      画像をそれぞれの名前で DirImage にアップロードします。既にあるファイルは\n"
        "      --overwrite yes のときだけ置き換え(それ以外は飛ばして報告)、失敗の後は\n"
        "      --keep-going のときだけ続けます。ログは標準エラーに出ます。\n"
        "      FTPS ではサーバーの証明書を、システムの認証局と --ca-file の PEM ファイルの\n"
        "      認証局で確かめます。信頼できない証明書は受け付けず(終了コード 1)、\n"
        "      何も記録しません。プロジェクトにパスワードがないときは --password-file の\n"
        "      ファイルの最初の行を、それもなく標準入力が端末でなければ標準入力の最初の行を\n"
        "      パスワードにします。\n"
        "  orvane-make batch PROJECT.PT --template NAME --table FILE --out DIR\n"
        "                   [--page PATTERN] [--keep-going]\n"
        "                   [--publish [--overwrite yes|no] [--ca-file PEM]\n"
        "                              [--password-file FILE]]\n"
        "      表(CSV か TSV)の 1 行ごとにページを DIR に作り、画像をその横に書きます。\n"
        "      1 行目はタグ名の見出し(\"TAG.file\" の列は画像 TAG の出力ファイル名)、\n"
        "      セルは VALUES.json と同じ決まりで読みます(空のセルは値なし)。日時は\n"
        "      \"YYYY-MM-DD\"、\"YYYY/MM/DD\"、\"YYYY/MM/DD hh:mm\" も、選択肢の番号は\n"
        "      数字の文字列でも受け付けます。表の文字コードは UTF-8(BOM の有無は問わない)\n"
        "      か Shift_JIS で、.tsv と .txt、およびタブだけで区切られた見出しはタブ区切り\n"
        "      として読みます。PATTERN はページ名の形で、{TAG} が行のセル、{row} が行番号\n"
        "      (見出しが 1 行目)になります(既定 {row}.html)。入力項目にも PATTERN にも\n"
        "      当たらない見出しがあると何も書きません。すべての行を書く前に確かめ、失敗した\n"
        "      行を「行 N: メッセージ」と標準エラーに出して終了コード 2 で終わり、何も\n"
        "      書きません。--keep-going では良い行だけを書きます(終了コードは 2)。\n"
        "      --publish では書いたページと画像を、publish と同じ FTP 設定と\n"
        "      オプションで一つの接続でアップロードします。\n"
        "\n"
        "--template はテンプレートの名前、または \"#N\" で N 番目(0 から)。\n"
        "VALUES.json はタグ名をキーとするオブジェクトです:\n"
        "  一行・複数行入力欄   文字列\n"
        "  日時選択欄           \"YYYY-MM-DDThh:mm:ss[.zzz]\" (両方の選択欄にこの値)\n"
        "  プルダウンメニュー   選択肢の番号(0 から)、または表示名(最初に一致したもの)\n"
        "  画像                 {\"path\": \"元の画像\", \"file\": \"出力ファイル名\"}\n"
        "                       (file の既定は path のファイル名、相対パスは VALUES.json\n"
        "                       のフォルダから)\n"
        "値のない項目は入力欄の初期値(空、今日の 0:00、最初の選択肢)になります。\n"
        "\n"
        "終了コード: 0 成功、2 入力チェックの失敗(メッセージを標準エラーに出し、何も\n"
        "書きません)、1 その他のエラー(publish では保存できなかったファイルがあるとき)。\n");
}
