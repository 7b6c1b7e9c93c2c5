#pragma once

#include <QString>

// Why a request reached its failure callback.
struct HttpError
{
    enum class Kind {
        Network,     // no connection, refused, reset: nothing usable came back
        Timeout,     // nothing moved for the transfer time-out, or the request's deadline passed
        HttpStatus,  // the server answered with a status outside 2xx
        ContentType, // the reply is not JSON by its content type
        BadReply,    // the body is not a JSON object
        TooLarge,    // the reply is larger than any reply of the contract, and was not read
        BadRequest,  // the request could not be built (an image that does not encode)
    };

    Kind kind = Kind::Network;
    int httpStatus = 0; // the HTTP status when the server answered, else 0
    QString description;
};
