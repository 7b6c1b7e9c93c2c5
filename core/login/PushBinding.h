#pragma once

// What the app adds to the push client: copying its ids into the settings store.
class PushBinding
{
public:
    // Stores the push client's channel id and user id where they differ from the stored
    // ones; an id the client does not have yet clears the stored one.
    static void getUserIdandChannelId();
};
