<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>WgtLogin</name>
    <message>
        <source>VMS</source>
        <translation>VMS</translation>
    </message>
    <message>
        <source>Sign-in is not available in this build yet.</source>
        <translation>此版本暂不支持登录。</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>WgtUpdateManager</name>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>You are using the latest version.</source>
        <translation>当前已是最新版本。</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>正在检查更新...</translation>
    </message>
</context>
<context>
    <name>VnMessageBox</name>
    <message>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Are you sure</source>
        <translation>确定吗？</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>VnDlgWaiting</name>
    <message>
        <source>Loading...</source>
        <translation>加载中...</translation>
    </message>
</context>
<context>
    <name>WgtLoading</name>
    <message>
        <source>Loading,please wait...</source>
        <translation>加载中，请等待...</translation>
    </message>
</context>
<context>
    <name>WgtFullScreenHelper</name>
    <message>
        <source>Press Esc to exit</source>
        <translation>请按Esc键退出</translation>
    </message>
</context>
</TS>
