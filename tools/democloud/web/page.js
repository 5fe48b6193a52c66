// The demo cloud's web pages. They reach the client over its web channel
// (the object "QtBridge" in the client's web pages, "PCClient" in the
// subscription dialog) and show what the client sends them: the query of
// their address (a token only by its state, which the server gives as the
// body's "data-token") and every script call. A page whose token has expired
// asks the client for a fresh one, as the platform's pages do. A test steers
// them by the query: "demo=close" closes the page, "demo=calls" calls every
// bridge function once; both act a moment after the page has loaded, when
// the client has shown it. The body's "data-channel" says when the page can
// reach the client.
(function () {
  'use strict';

  var figures = {
    'bmsdp/member': [['会员总数', '1,286'], ['本月新增', '64'], ['今日到店', '37']],
    'bmsdp/analysis': [['今日客流', '428'], ['本周客流', '2,915'], ['回头客占比', '36%']],
    'bmsdp/assistant': [['待办事项', '3'], ['今日巡店', '1']],
    'bmsdp/subscribe': [['客流分析', '99元/月'], ['免费试用', '7天']],
    'rumo/people': [['手册版本', '1.0.7']],
    'pcvideoinspect': [['巡检设备', '2'], ['今日告警', '5']],
    'pcvideoinspect/alarm': [['未处理告警', '5'], ['已处理', '12']],
    'pcvideoinspect/packageOrder': [['当前套餐', '基础版'], ['到期日', '2024-12-31']]
  };

  var notes = {
    'bmsdp/analysis': '在左侧设备列表中双击设备，查看该设备的客流数据。',
    'bmsdp/subscribe': '开通客流分析后，可查看门店客流统计、回头客占比与到店时段分布。',
    'rumo/people': '本手册介绍客户端的登录、实时直播、录像回放与告警消息。'
  };

  var tokenNames = ['rivuzuToken', 'AuthorizationToken'];
  var tokenStates = {
    current: '有效',
    expired: '已过期',
    unknown: '无效',
    none: '无'
  };

  var bridge = null;
  var client = null;
  var device = '';

  function element(tag, className, text) {
    var node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    return node;
  }

  // Shows a call of the client and leaves it in the title, where a test reads it.
  function received(name, value) {
    var list = document.getElementById('messages');
    document.getElementById('messageCard').hidden = false;
    var shown = value === undefined ? '' : ' ' + (typeof value === 'string' ? value : JSON.stringify(value));
    list.appendChild(element('li', '', name + shown));
    document.title = name + ':' + JSON.stringify(value === undefined ? null : value);
  }

  window.QtBridge_Call_ChangeDevice = function (picked) {
    device = picked && picked.deviceId ? String(picked.deviceId) : '';
    document.getElementById('device').textContent = device || '—';
    received('ChangeDevice', picked);
  };
  window.QtBridge_Call_setDeviceList = function (text) {
    received('setDeviceList', text);
  };
  window.QtBridge_Call_RefreshCustomerAnalysis = function () {
    received('RefreshCustomerAnalysis');
  };
  window.QtBridge_Call_FinishEditAlarm = function () {
    received('FinishEditAlarm');
  };

  // The query as the page received it; tokens only by their state.
  function showQuery(tokenState) {
    var list = document.getElementById('query');
    new URLSearchParams(location.search).forEach(function (value, name) {
      var isToken = tokenNames.indexOf(name) >= 0;
      var shown = element('dd', isToken ? 'token-' + tokenState : '', isToken ? tokenStates[tokenState] : value);
      list.appendChild(element('dt', '', name));
      list.appendChild(shown);
    });
    document.getElementById('queryCard').hidden = !list.firstChild;
  }

  function playDevice() {
    return new URLSearchParams(location.search).get('SerialNumber') || device || 'zr-demo-0001';
  }

  function closePage() {
    if (bridge) bridge.closeWidget();
    if (client) client.QtBridge_CloseInfo4SubscribingCustomerAnalysis();
  }

  function callEverything() {
    var pages = location.origin + '/h5/';
    bridge.openURL(pages + 'rumo/people');
    bridge.openURL('http://' + location.host + '/h5/rumo/people');
    bridge.showFullScreen();
    bridge.focusMainWnd();
    bridge.reLogin();
    bridge.showNetworkNotConnectTip();
    bridge.refreshToken4Web(location.href);
    bridge.showSubscribeInfo(pages + 'bmsdp/subscribe');
    bridge.eventListPlay('2023-11-14 10:00:00', '2023-11-14 10:05:00', 'zr-demo-0001', 'Front door', 1);
    bridge.downLoadFile(location.origin + '/files/small.bin', 'small.bin');
    bridge.playVideoFormMap('zr-demo-0001');
    bridge.alarmDetailInfo('zr-demo-0002');
    bridge.loginResult(true);
    bridge.bmsLoginResult(false);
    bridge.closeWidget();
  }

  function afterLoad(action) {
    var later = function () {
      setTimeout(action, 300);
    };
    if (document.readyState === 'complete') later();
    else window.addEventListener('load', later);
  }

  function addButton(id, text, plain, action) {
    var button = element('button', plain ? 'plain' : '', text);
    button.id = id;
    button.addEventListener('click', action);
    document.getElementById('actions').appendChild(button);
  }

  document.addEventListener('DOMContentLoaded', function () {
    var page = document.body.getAttribute('data-page');
    var stats = document.getElementById('stats');
    (figures[page] || []).forEach(function (figure) {
      var box = element('div', 'stat');
      box.appendChild(element('div', 'label', figure[0]));
      box.appendChild(element('div', 'value', figure[1]));
      stats.appendChild(box);
    });
    if (notes[page]) {
      document.getElementById('note').textContent = notes[page];
      document.getElementById('noteCard').hidden = false;
    }
    document.getElementById('deviceCard').hidden = page !== 'bmsdp/analysis';
    if (page === 'bmsdp/analysis') {
      addButton('subscribe', '订购客流分析', false, function () {
        if (bridge) bridge.showSubscribeInfo(location.origin + '/h5/bmsdp/subscribe');
      });
    }
    if (page !== 'bmsdp/subscribe') {
      addButton('tokenExpired', '令牌过期', true, function () {
        if (bridge) bridge.refreshToken4Web(location.href);
      });
      addButton('mapPlay', '地图播放', true, function () {
        if (bridge) bridge.playVideoFormMap(playDevice());
      });
      addButton('eventPlay', '事件回放', true, function () {
        if (bridge) bridge.eventListPlay('2023-11-14 10:00:00', '2023-11-14 10:05:00', playDevice(), '', 1);
      });
      addButton('download', '下载文件', true, function () {
        if (bridge) bridge.downLoadFile(location.origin + '/files/small.bin', 'small.bin');
      });
    }
    addButton('close', page === 'bmsdp/subscribe' ? '完成订购' : '关闭页面', page !== 'bmsdp/subscribe', closePage);
    var tokenState = document.body.getAttribute('data-token');
    showQuery(tokenState);

    // Opened outside the client there is no channel.
    if (typeof qt === 'undefined' || !qt.webChannelTransport) return;
    var mode = new URLSearchParams(location.search).get('demo');
    new QWebChannel(qt.webChannelTransport, function (channel) {
      bridge = channel.objects.QtBridge || null;
      client = channel.objects.PCClient || null;
      document.body.setAttribute('data-channel', 'ready');
      if (mode === 'close') afterLoad(closePage);
      else if (mode === 'calls' && bridge) afterLoad(callEverything);
      else if (tokenState === 'expired' && bridge) afterLoad(function () {
        bridge.refreshToken4Web(location.href);
      });
    });
  });
}());
