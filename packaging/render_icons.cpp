// Writes the program's 32 x 32 picture as PNG files for the icon theme:
// the picture itself and larger renderings of it, pixel for pixel.
#include <QImage>
#include <QString>
#include <cstdio>

#include "resources/kronabel.xpm"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_icons FOLDER\n");
        return 2;
    }
    const QImage picture(kronabel_xpm);
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QImage rendered = size == 32 ? picture
                                           : picture.scaled(size, size, Qt::IgnoreAspectRatio,
                                                            size < 32 ? Qt::SmoothTransformation
                                                                      : Qt::FastTransformation);
        const QString path =
            QString::fromLocal8Bit(argv[1]) + QStringLiteral("/kronabel-%1.png").arg(size);
        if (!rendered.save(path)) return 1;
    }
    return 0;
}
