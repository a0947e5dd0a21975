; The Kronabel installer: for the user who runs it, without administrator
; rights. A Start menu entry, an uninstaller, and "クロナベルで開く" on
; folders in Explorer. The installer and the uninstaller speak Japanese,
; and English where the user's Windows speaks English.
;   makensis -DVERSION=1.0.2 -DEXE=path\kronabel.exe -DICON=kronabel.ico -DOUT=setup.exe installer.nsi
Unicode true
; A 64-bit installer for the 64-bit program.
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma

Name "Kronabel"
OutFile "${OUT}"
InstallDir "$LOCALAPPDATA\Programs\Kronabel"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1041 "ProductName" "Kronabel"
VIAddVersionKey /LANG=1041 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "FileDescription" "Kronabel"
VIAddVersionKey /LANG=1041 "LegalCopyright" "(C) 2026 Kronabel"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kronabel"
!define OPEN_KEY "Software\Classes\Directory\shell\kronabel"

!include "MUI2.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_UNPAGE_FINISH
; The first language is the one spoken where the user's is neither.
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "English"

Section "Kronabel"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "/oname=kronabel.exe" "${EXE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\クロナベル.lnk" "$INSTDIR\kronabel.exe"
  ; Explorer's menu on a folder.
  WriteRegStr HKCU "${OPEN_KEY}" "" "クロナベルで開く"
  WriteRegStr HKCU "${OPEN_KEY}" "Icon" "$INSTDIR\kronabel.exe"
  WriteRegStr HKCU "${OPEN_KEY}\command" "" '"$INSTDIR\kronabel.exe" "%1"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "クロナベル (Kronabel)"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Kronabel Project"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kronabel.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\クロナベル.lnk"
  DeleteRegKey HKCU "${OPEN_KEY}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  Delete "$INSTDIR\kronabel.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
