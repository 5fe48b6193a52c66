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
<context>
    <name>OravinClass</name>
    <message>
        <source>VMS</source>
        <translation>vornVms</translation>
    </message>
    <message>
        <source>Live and playback video</source>
        <translation>实时视频与回放</translation>
    </message>
    <message>
        <source>Web page</source>
        <translation>网页</translation>
    </message>
    <message>
        <source>More apps</source>
        <translation>更多应用</translation>
    </message>
    <message>
        <source>Store alert sound</source>
        <translation>门店提示音</translation>
    </message>
    <message>
        <source>Alarm videos</source>
        <translation>告警视频</translation>
    </message>
    <message>
        <source>Device list</source>
        <translation>设备列表</translation>
    </message>
    <message>
        <source>Store services</source>
        <translation>门店服务</translation>
    </message>
    <message>
        <source>Video inspection devices</source>
        <translation>视频巡检设备</translation>
    </message>
</context>
<context>
    <name>CTitleWidget</name>
    <message>
        <source>VMS</source>
        <translation>vornVms</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>注销</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>最大化</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>恢复</translation>
    </message>
</context>
<context>
    <name>VornVmsClient</name>
    <message>
        <source>Getting setting info</source>
        <translation>正在获取设置信息</translation>
    </message>
    <message>
        <source>System error, please check the network status of the computer</source>
        <translation>系统错误，请检查电脑的联网状态</translation>
    </message>
    <message>
        <source>Select Path</source>
        <translation>选择路径</translation>
    </message>
    <message>
        <source>Download success!</source>
        <translation>下载成功！</translation>
    </message>
    <message>
        <source>Download fail!</source>
        <translation>下载失败！</translation>
    </message>
</context>
</TS>
