// The stand-in's reading of a multipart/form-data body: the first line is the Content-Type.
#include "fuzz/FuzzInput.h"
#include "standin/MultipartPart.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QList<QByteArray> pieces = FuzzInput::lines(data, size, 2);
    const QList<MultipartPart> parts = MultipartPart::parse(pieces.value(1), pieces.value(0));
    for (const MultipartPart &part : parts)
        part.name.isEmpty();
    return 0;
}
