; The Windows installer: the program folder into Program Files, a Start-menu entry and an
; uninstaller. tools/windows-build.sh passes:
;   VERSION    the program's version, as 1.16.0
;   FOLDER     the installed program folder to pack
;   UNINSTALL  a file of Delete and RMDir lines for exactly the files packed
;   OUTFILE    the installer to write
; A 64-bit installer for the 64-bit program; it runs where only 64-bit Windows programs can.
Target amd64-unicode
SetCompressor /SOLID lzma
Name "Kelvo Game Viewer"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Kelvo"
InstallDirRegKey HKLM "Software\Kelvo" "InstallDir"
RequestExecutionLevel admin
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Kelvo Game Viewer"
VIAddVersionKey "FileDescription" "Kelvo Game Viewer installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Kelvo"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelvo"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Section "Kelvo"
    SetOutPath "$INSTDIR"
    File /r "${FOLDER}\*.*"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    ; The program reads its icon, samples and help from the folder it starts in, so the shortcut
    ; starts it in its own (the folder SetOutPath chose).
    CreateShortCut "$SMPROGRAMS\Kelvo Game Viewer.lnk" "$INSTDIR\Kelvo.exe" "" "$INSTDIR\soccer.ico"
    WriteRegStr HKLM "Software\Kelvo" "InstallDir" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Kelvo Game Viewer"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\soccer.ico"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what was installed goes: a folder the user chose may hold other files, and settings or
; games kept beside the program stay.
Section "Uninstall"
    Delete "$SMPROGRAMS\Kelvo Game Viewer.lnk"
    !include "${UNINSTALL}"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    DeleteRegKey HKLM "Software\Kelvo"
SectionEnd
