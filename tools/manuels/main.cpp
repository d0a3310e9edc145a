// Makes the PDF manuals from their Markdown sources: each file is read as Markdown into a
// text document and printed on A4 pages with page numbers.
//
//   qv860-manuels OUT_FOLDER FILE.md...   writes OUT_FOLDER/FILE.pdf for each file
//   qv860-manuels --preview OUT.png FILE.md  draws the first page of FILE as a picture
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

namespace {

// Text document printing keeps 2 cm around the text of each page and puts the page number
// in the bottom one; the page itself has no margin of its own.
constexpr double kMargeMm = 20;

bool Lire(const QString& Source, QString& Texte) {
    QFile f(Source);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "qv860-manuels: cannot read %s\n", qPrintable(Source));
        return false;
    }
    Texte = QString::fromUtf8(f.readAll());
    return true;
}

void Preparer(QTextDocument& Doc, const QString& Texte) {
    QFont Police(QStringLiteral("DejaVu Sans"));
    Police.setPointSizeF(10.5);
    Doc.setDefaultFont(Police);
    Doc.setMarkdown(Texte);
}

// The first page as the PDF lays it out (A4 inside the same margins), twice the size of
// the page in points.
bool Apercu(const QString& Source, const QString& Image) {
    QString Texte;
    if (!Lire(Source, Texte)) return false;
    QTextDocument Doc;
    Preparer(Doc, Texte);
    const QSizeF Page = QPageSize(QPageSize::A4).size(QPageSize::Point);
    const double Marge = kMargeMm * 72.0 / 25.4;
    Doc.setPageSize(QSizeF(Page.width() - 2 * Marge, Page.height() - 2 * Marge));
    const double Echelle = 2.0;
    QImage Im((Page * Echelle).toSize(), QImage::Format_RGB32);
    Im.fill(Qt::white);
    QPainter p(&Im);
    p.scale(Echelle, Echelle);
    p.translate(Marge, Marge);
    Doc.drawContents(&p, QRectF(QPointF(0, 0), Doc.pageSize()));
    p.end();
    return Im.save(Image);
}

bool Imprimer(const QString& Source, const QString& Dossier) {
    QString Texte;
    if (!Lire(Source, Texte)) return false;
    QTextDocument Doc;
    Preparer(Doc, Texte);
    // The first heading names the document.
    QString Titre = QFileInfo(Source).completeBaseName();
    for (const QString& l : Texte.split('\n')) {
        if (l.startsWith(QLatin1String("# "))) {
            Titre = l.mid(2).trimmed();
            break;
        }
    }
    const QString Sortie = Dossier + '/' + QFileInfo(Source).completeBaseName() + ".pdf";
    QPdfWriter Pdf(Sortie);
    Pdf.setTitle(Titre);
    Pdf.setCreator(QStringLiteral("QV-860 Manager"));
    Pdf.setResolution(300);
    Pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    Doc.print(&Pdf);
    if (!QFileInfo(Sortie).isFile() || QFileInfo(Sortie).size() == 0) {
        std::fprintf(stderr, "qv860-manuels: cannot write %s\n", qPrintable(Sortie));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Fonts without a screen: the tool runs at build time.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    const QStringList Args = App.arguments();
    if (Args.size() < 3) {
        std::fprintf(stderr, "usage: qv860-manuels OUT_FOLDER FILE.md...\n"
                             "       qv860-manuels --preview OUT.png FILE.md\n");
        return 2;
    }
    if (Args[1] == QLatin1String("--preview"))
        return Args.size() == 4 && Apercu(Args[3], Args[2]) ? 0 : 1;
    for (int i = 2; i < Args.size(); ++i)
        if (!Imprimer(Args[i], Args[1])) return 1;
    return 0;
}
