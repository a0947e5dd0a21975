#include <windows.h>

#include "single_instance.h"

namespace kronabel {

SingleInstance::SingleInstance(const std::string& scope, Locks) {
    // One mutex per user in the session's own namespace.
    wchar_t user[256] = L"";
    DWORD length = 256;
    GetUserNameW(user, &length);
    std::wstring name = L"Local\\Kronabel-";
    name += user;
    name += std::wstring(scope.begin(), scope.end());
    mutex_ = CreateMutexW(nullptr, TRUE, name.c_str());
    busy_ = mutex_ && GetLastError() == ERROR_ALREADY_EXISTS;
}

SingleInstance::~SingleInstance() {
    if (mutex_) CloseHandle(mutex_);
}

}  // namespace kronabel
