// The observer's decoders of DATA and STRING values, with its settings (the decoders themselves
// are in valuedecoders.cpp, which needs no window).
#include "global/arbeloutils.h"
#include "observercontroller.h"
#include "valuedecoders.h"

QString ObserverController::_binaryDecoding(const QByteArray& bytes)
{
    return ObserverDecoders::binary(bytes);
}

QString ObserverController::_textDecoding(const QByteArray& bytes)
{
    return ObserverDecoders::text(bytes);
}

QString ObserverController::_zmsgDecoding(const QByteArray& bytes)
{
    return ObserverDecoders::zmsg(bytes);
}

// A selected file takes precedence. The rich-text content is converted to plain text only when no
// file is selected and a message type is, because the decoder reads the text in that case alone.
// With neither a file nor a type, the bytes come back as hexadecimal.
QString ObserverController::_protobufDecoding(const QByteArray& bytes) const
{
    return ObserverDecoders::protobuf(bytes, _selectedProtobufFile,
                                      _selectedProtobufFile.isEmpty() && !_selectedProtobufMessageType.isEmpty()
                                          ? ArbeloUtils::plainTextFromRichText(_selectedProtobufFileContent)
                                          : QString(),
                                      _selectedProtobufMessageType);
}

// Re-indents for JSON and XML only. Other decoder types, RICH_TEXT and MARKDOWN among them, get
// their text back unchanged, since paintInstance renders those two when it fills its document.
QString ObserverController::stringDecoding(const QString& text, StringDecoderType::Value decoder)
{
    switch (decoder) {
    case StringDecoderType::JSON:
        return ObserverDecoders::formatted(text, ObserverDecoders::TextFormat::Json);
    case StringDecoderType::XML:
        return ObserverDecoders::formatted(text, ObserverDecoders::TextFormat::Xml);
    default:
        return text;
    }
}
