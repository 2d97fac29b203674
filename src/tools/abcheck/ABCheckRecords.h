#pragma once
// The records of the server comparison harness, filled from its script and from the replies by member
// name.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Tarvo::Tool {

struct ServerData {
    struct UserData {
        std::string pf;
        int uid = 0;
        std::string uuid;
        int base = 0;
        int ver = 0;
    };
    std::string url;
    std::vector<UserData> id; // only the first is used
    // Whether the deployment signs its replies: a game web server does, so a reply of one without its
    // digest fails. A script sets "digest": false for a deployment that does not sign.
    bool digest = true;
};

struct LocalData {
    std::string uniq;
    nlohmann::ordered_json usr;      // null: none kept
    nlohmann::ordered_json usrCom;   // sent on as "usrStageComm"
    nlohmann::ordered_json usrStage; // sent on as "usrStageClass"
    int sno = 0;
    nlohmann::ordered_json rname;
};

struct TestData {
    struct CheckData {
        bool result = false;
        int errCode = 0;
    };
    std::string php;
    std::string json;
    nlohmann::ordered_json other;       // null when the entry has none
    nlohmann::ordered_json json_param;  // array of objects, or null
    nlohmann::ordered_json other_param; // null when the entry has none
    std::vector<std::string> json_setobj_param;
    std::vector<std::string> json_getobj_param;
    std::string setobj, getobj; // kept from the script; the run does not use them
    CheckData check;
};

} // namespace Tarvo::Tool
