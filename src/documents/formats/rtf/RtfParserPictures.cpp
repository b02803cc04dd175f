// Pictures: the {\pict ...} group's words and data, and the image put into the document at its end.

#include "documents/formats/rtf/RtfParser.h"

#include "documents/formats/rtf/RtfWords.h"

#include <QCryptographicHash>
#include <QImage>
#include <QTextDocument>
#include <QUrl>

namespace vocitor::documents {

using namespace rtf;

// Records the words of a {\pict} group into m_picture and returns false for any other word. PNG
// and JPEG words set the format used to decode the data; every other picture kind clears it, so
// finishPicture leaves that picture out.
bool RtfParser::pictureWord(Word word, int value)
{
    switch (word) {
    case Word::PngBlip:
        m_picture.format = "PNG";
        return true;
    case Word::JpegBlip:
        m_picture.format = "JPEG";
        return true;
    case Word::OtherBlip:
        m_picture.format = nullptr;
        return true;
    case Word::PicW:
        m_picture.width = value;
        return true;
    case Word::PicH:
        m_picture.height = value;
        return true;
    case Word::PicWGoal:
        // Goal sizes are twips and scales are percents; the clamps keep the size arithmetic in
        // finishPicture bounded, and a scale can never be 0.
        m_picture.goalWidth = std::clamp(value, 0, kMaxTwips);
        return true;
    case Word::PicHGoal:
        m_picture.goalHeight = std::clamp(value, 0, kMaxTwips);
        return true;
    case Word::PicScaleX:
        m_picture.scaleX = std::clamp(value, 1, 1000);
        return true;
    case Word::PicScaleY:
        m_picture.scaleY = std::clamp(value, 1, 1000);
        return true;
    default:
        return false;
    }
}

// Decodes the finished picture and inserts it with the group's character format. Its size comes
// from the goal twips, or else from the image's own pixels, and is then scaled.
void RtfParser::finishPicture()
{
    // m_picture is reset first, so the next group starts empty even when this picture is dropped.
    Picture picture = std::move(m_picture);
    m_picture = Picture();
    const State& state = m_stack.back();
    if (!picture.format) {
        warn(QStringLiteral("Pictures other than PNG and JPEG were left out."));
        return;
    }
    // Hidden pictures, and reads with no document, are dropped without a warning.
    if (state.chars.hidden || !m_document) return;
    QImage image;
    if (!image.loadFromData(picture.data, picture.format)) {
        warn(QStringLiteral("A damaged picture was left out."));
        return;
    }
    // Naming by the first 16 hex digits of the data's SHA-1 gives identical pictures the same
    // resource. The extension follows the format's first letter: P gives png, anything else jpg.
    const QByteArray hash = QCryptographicHash::hash(picture.data, QCryptographicHash::Sha1).toHex().left(16);
    const QString name = QStringLiteral("rtfimage:%1.%2")
                             .arg(QString::fromLatin1(hash), picture.format[0] == 'P' ? u"png" : u"jpg");
    m_document->addResource(QTextDocument::ImageResource, QUrl(name), image);

    double width = picture.goalWidth > 0 ? picture.goalWidth / kTwipsPerPixel : image.width();
    double height = picture.goalHeight > 0 ? picture.goalHeight / kTwipsPerPixel : image.height();
    // For example \picwgoal1440\picscalex50 gives 1440 / kTwipsPerPixel * 50 / 100 pixels, then
    // kept between 1 and kMaxPicturePixels.
    width = std::clamp(width * picture.scaleX / 100.0, 1.0, double(kMaxPicturePixels));
    height = std::clamp(height * picture.scaleY / 100.0, 1.0, double(kMaxPicturePixels));

    QTextImageFormat format;
    // Merging the run's character format lets a picture inside a hyperlink carry its anchor.
    format.merge(charFormat(state.chars));
    format.setName(name);
    format.setWidth(width);
    format.setHeight(height);
    // Pending text is flushed first so that it lands before the picture.
    flushText();
    m_builder.insertImage(format, state.para.inTable);
}

} // namespace vocitor::documents
