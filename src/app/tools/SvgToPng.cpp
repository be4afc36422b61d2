// Renders the skin's SVG sources to the PNG files the skins name, at twice their size so they
// stay sharp at 144 dots per inch. Usage: tarvix-svg2png SCALE IN.svg OUT.png [IN OUT]...
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 4 || (argc - 2) % 2 != 0) {
        std::fprintf(stderr, "usage: tarvix-svg2png SCALE IN.svg OUT.png [IN OUT]...\n");
        return 2;
    }
    const double scale = QString::fromLocal8Bit(argv[1]).toDouble();
    if (scale <= 0 || scale > 8) return 2;
    for (int i = 2; i + 1 < argc; i += 2) {
        QSvgRenderer svg(QString::fromLocal8Bit(argv[i]));
        if (!svg.isValid()) {
            std::fprintf(stderr, "tarvix-svg2png: cannot read %s\n", argv[i]);
            return 1;
        }
        const QSize size = (QSizeF(svg.defaultSize()) * scale).toSize();
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        painter.end();
        QSaveFile out(QString::fromLocal8Bit(argv[i + 1]));
        if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "PNG") || !out.commit()) {
            std::fprintf(stderr, "tarvix-svg2png: cannot write %s\n", argv[i + 1]);
            return 1;
        }
    }
    return 0;
}
