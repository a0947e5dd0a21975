#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

#include <string>
#include <vector>

#include "single_instance.h"

namespace kronabel {

namespace {

// The user's security identifier as text ("S-1-5-21-..."): unlike the
// user name, no two users ever share it, and a renamed account keeps it.
std::wstring user_sid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    std::wstring text;
    if (size && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        LPWSTR sid = nullptr;
        if (ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid)) {
            text = sid;
            LocalFree(sid);
        }
    }
    CloseHandle(token);
    return text;
}

}  // namespace

std::wstring instance_mutex_name(const std::string& scope) {
    std::wstring sid = user_sid();
    if (sid.empty()) {
        // No token to ask: the user name, which the session's namespace
        // already keeps apart from other sessions'.
        wchar_t user[256] = L"";
        DWORD length = 256;
        GetUserNameW(user, &length);
        sid = user;
    }
    return L"Local\\Kronabel-" + sid + std::wstring(scope.begin(), scope.end());
}

SingleInstance::SingleInstance(const std::string& scope, Locks) {
    // One mutex per user in the session's own namespace.
    mutex_ = CreateMutexW(nullptr, TRUE, instance_mutex_name(scope).c_str());
    busy_ = mutex_ && GetLastError() == ERROR_ALREADY_EXISTS;
    // Another user's object under the name: no lock can be had.
    unguarded_ = !mutex_;
}

SingleInstance::~SingleInstance() {
    if (mutex_) CloseHandle(mutex_);
}

}  // namespace kronabel
